#pragma once

#include "sdk/app/core_application.h"
#include "tests/support/fake_cloud_config.h"
#include "tests/support/fake_cloud_service.h"
#include "tests/support/fake_services.h"

namespace Testing {

/// The application object of every test: a fake of each service, folders inside a temporary home,
/// the add-ons of the build folder, and the user "u1" signed in on the device "this-pc".
class FakeHost : public KCoreApplication
{
public:
    FakeHost(int& argc, char** argv, const QString& home);
    ~FakeHost() override { setServices({}); }

    /// A path inside this test's temporary home.
    QString path(const QString& relative) const { return m_home + '/' + relative; }

    /// Makes the host do without a service: `host().remove(&KHostServices::cloud)`.
    template<typename Service>
    void remove(Service* KHostServices::*service)
    {
        KHostServices remaining = services();
        remaining.*service = nullptr;
        setServices(remaining);
    }
    /// Gives back what remove() took, and forgets what the services heard. Done after each test:
    /// a process may run more than one.
    void reset();

    FakeLog log;
    FakeAccountSdk account;
    FakeCloudService cloud;
    FakeCloudConfig config;
    FakeDomains domains;
    FakeEntries entries;
    KMachineIdentity machine{"this-pc", "install-1", "test", "1.0.0"};
    FakePlugins plugins;
    FakePushMessages push;
    FakeTiming timing;
    FakeTranslators translators;
    FakeUriOpener uris;
    FakeUsage usage;

private:
    const QString m_home;
    KHostServices m_services;
};

FakeHost& host();

} // namespace Testing
