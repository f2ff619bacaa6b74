/*
 * Runs a nats-server process in a temporary folder that holds its configuration, log, store and
 * announced ports. The constructor starts it, and start() returns once the server's url can be
 * read from that folder. That url stays in m_address after kill(), which is how the next start()
 * finds the port to ask for again. The free functions prepare a certificate, configuration and
 * address for TLS.
 */
#include "tests/host/support/test_server.h"

#include "host/bus/local_server.h"
#include "host/bus/random.h"
#include "tests/support/fake_host.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace Testing {

TestServer::TestServer(const QString& extraConfig)
    : m_extraConfig(extraConfig)
    , m_address{.token = Bus::randomBytes(16).toHex()}
{
    m_process.setWorkingDirectory(m_folder.path());
    m_process.setStandardErrorFile(m_folder.filePath("log"));
    start();
}

TestServer::~TestServer()
{
    kill();
}

void TestServer::kill()
{
    m_process.kill();
    // Waiting for the exit lets a following start() or wipe() find the port and the store given
    // up.
    m_process.waitForFinished();
}

void TestServer::start()
{
    // At the first start the url is empty, so port(-1) yields -1 and the server picks a free port.
    // After a kill the url still holds, say, port 41000, and the same one is requested.
    const QString config =
        QString("listen: \"127.0.0.1:%1\"\n"
                "ports_file_dir: \".\"\n"
                "jetstream { store_dir: \"store\" }\n"
                "authorization { token: \"%2\" }\n"
                "%3\n")
            .arg(QString::number(QUrl(m_address.url).port(-1)), m_address.token, m_extraConfig);
    writeFile(m_folder.filePath("config"), config.toUtf8());
    // The relative paths here and in the configuration resolve against the working directory that
    // the constructor set.
    m_process.start(Bus::LocalServer::program(), {"--config=config"});
    m_process.waitForStarted();

    const auto isListening = [this] {
        // Each poll overwrites the url, with an empty one until the server has announced itself,
        // so the port had to be read before this.
        m_address.url = Bus::LocalServer::announcedUrl(m_folder.path(), m_process.processId());
        return !m_address.url.isEmpty();
    };
    ASSERT_TRUE(waitUntil(isListening)) << readFile(m_folder.filePath("log")).toStdString();
}

void TestServer::wipe()
{
    QDir(m_folder.filePath("store")).removeRecursively();
}

QString makeCertificate(const QString& name)
{
    QString certificate = host().path(name + ".pem");
    QProcess openssl;
    // With "-nodes" the key is not encrypted, so no passphrase is asked for.
    openssl.start("openssl", {"req", "-x509", "-newkey", "ed25519", "-nodes", "-subj",
                              "/CN=" + name, "-addext", "subjectAltName=DNS:" + name, "-keyout",
                              certificate + ".key", "-out", certificate});
    EXPECT_TRUE(openssl.waitForFinished() && openssl.exitCode() == 0);
    return certificate;
}

QString tlsConfig(const QString& certificate)
{
    // Both places marked %1 are filled: "/h/a.pem" gives the key file "/h/a.pem.key", where
    // makeCertificate puts it.
    return QString(R"(tls { cert_file: "%1", key_file: "%1.key" })").arg(certificate);
}

Bus::ServerAddress overTls(const TestServer& server)
{
    // Only the scheme and host differ from address(). The certificate has to be made for
    // "localhost" to match.
    return {QString("tls://localhost:%1").arg(QUrl(server.address().url).port()),
            server.address().token};
}

} // namespace Testing
