#include "utils/system.h"

#include "sdk/os/named_mutex.h"
#include "tests/support/testing.h"

#include <QFile>

using namespace Testing;
using zvort::os::NamedMutex;

constexpr char offlineFlag[] = "__#_DREL_NET_WORK_OFFLINE_KEY_#__";
constexpr char solvaFlag[] = "__#_SOLVA_INSTANCE_EXIST_KEY_#__";

TEST(HostFlags, ExistWhileSomebodyHoldsThem)
{
    EXPECT_FALSE(KUtils::isNetworkOffline());
    {
        const NamedMutex offline(offlineFlag);
        EXPECT_TRUE(KUtils::isNetworkOffline());
        EXPECT_TRUE(KUtils::isNetworkOffline()) << "a probe must not release the lock";
        EXPECT_FALSE(KUtils::isSolvaInstanceExist());

        const NamedMutex solva(solvaFlag);
        EXPECT_TRUE(KUtils::isSolvaInstanceExist());
    }
    EXPECT_FALSE(KUtils::isNetworkOffline()) << "the file that is left behind means nothing";
}

TEST(HostFlags, OneThatCannotBeOpenedMeansOfflineButNotRunning)
{
    // Permissions would not stop root, but nobody can open a link to itself.
    writeFile(host().path("locks/other"));
    for (const QString name : {offlineFlag, solvaFlag})
        ASSERT_TRUE(QFile::link(name, host().path("locks/" + name)));

    EXPECT_TRUE(KUtils::isNetworkOffline());
    EXPECT_FALSE(KUtils::isSolvaInstanceExist());
}
