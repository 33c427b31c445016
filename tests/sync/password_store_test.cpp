// The password store on the real QtKeychain, on a private session bus: where no secret store is
// there the password goes to a file only the user can read; with a stand-in for KWallet there, it
// goes to the wallet and no copy stays in the file.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "sync/keychain/password_store.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_files.h"

namespace vorundix {
// Lets gtest print PasswordPlace values by name in failure messages; it sits in the enum's own
// namespace so argument-dependent lookup finds it.
void PrintTo(PasswordPlace place, std::ostream* os)
{
    *os << (place == PasswordPlace::SecretStore ? "SecretStore"
            : place == PasswordPlace::UserFile  ? "UserFile"
                                                : "Nowhere");
}
}  // namespace vorundix

using namespace vorundix;

namespace {

// Text searched for in files and error messages to show the password did not leak there.
const QString kSecret = QStringLiteral("Tr0ub4dor&3-only-here");
// The service and account used by most tests.
const PasswordKey kAlice{"Vorundix CalDAV", "alice@dav.example:8443"};

// lstat reports a symbolic link's own mode, not its target's; a missing path gives 0, and the
// result keeps the permission, setuid, setgid and sticky bits.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// The answer, which never comes before the call has returned.
PasswordAnswer answerOf(const std::function<void(PasswordStore::Done)>& call)
{
    // `returned` turns true only after the call returns, so an answer delivered inside the call is
    // caught; the event loop then runs for up to ten seconds until the answer comes.
    std::optional<PasswordAnswer> answer;
    bool returned = false;
    call([&](const PasswordAnswer& given) {
        EXPECT_TRUE(returned) << "answered inside the call";
        answer = given;
    });
    returned = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) << "no answer";
    // On a timeout the answer is Nowhere with the error "no answer", so the test's later checks
    // still fail visibly.
    return answer.value_or(PasswordAnswer{{}, PasswordPlace::Nowhere, "no answer"});
}

PasswordAnswer read(PasswordStore& store, const PasswordKey& key)
{
    return answerOf([&](PasswordStore::Done done) { store.read(key, std::move(done)); });
}

PasswordAnswer write(PasswordStore& store, const PasswordKey& key, const QString& password)
{
    return answerOf([&](PasswordStore::Done done) { store.write(key, password, std::move(done)); });
}

PasswordAnswer remove(PasswordStore& store, const PasswordKey& key)
{
    return answerOf([&](PasswordStore::Done done) { store.remove(key, std::move(done)); });
}

// A finished job: the expected place and an empty error.
void expectDone(const PasswordAnswer& answer, PasswordPlace place)
{
    EXPECT_EQ(answer.place, place);
    EXPECT_EQ(answer.error, QString());
}

// Used only for passwords held in the file; secret-store reads are checked separately.
void expectRead(const PasswordAnswer& answer, const QString& password)
{
    EXPECT_EQ(answer.password, password);
    expectDone(answer, PasswordPlace::UserFile);
}

// A refusal names the path in native separators and never contains the secret.
void expectRefused(const PasswordAnswer& answer, const QString& naming)
{
    EXPECT_EQ(answer.place, PasswordPlace::Nowhere);
    EXPECT_EQ(answer.password, QString());
    EXPECT_TRUE(answer.error.contains(QDir::toNativeSeparators(naming)))
        << answer.error.toStdString();
    EXPECT_FALSE(answer.error.contains(kSecret)) << answer.error.toStdString();
}

// KWallet as QtKeychain asks it, on a thread of its own: QtKeychain's first question waits.
class FakeWallet : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")
public:
    // The entries by folder (the service) and key (the account).
    QHash<QString, QString> entries() const
    {
        // Each member locks the mutex: the slots run on the wallet thread while tests read and set
        // entries from the main thread.
        const QMutexLocker lock(&m_mutex);
        return m_entries;
    }
    void setEntries(const QHash<QString, QString>& entries)
    {
        const QMutexLocker lock(&m_mutex);
        m_entries = entries;
    }
    void setOpens(bool opens)
    {
        const QMutexLocker lock(&m_mutex);
        m_opens = opens;
    }
    // Joins service and account the way the slots join folder and key, so tests can build expected
    // entries.
    static QString entryOf(const PasswordKey& key) { return key.service + '/' + key.account; }

public slots:
    QString networkWallet() { return "kdewallet"; }
    // The handle given back is not checked by any other slot.
    int open(const QString&, qlonglong, const QString&)
    {
        const QMutexLocker lock(&m_mutex);
        return m_opens ? 7 : -1;  // -1: the user would not open it
    }
    int entryType(int, const QString& folder, const QString& key, const QString&)
    {
        const QMutexLocker lock(&m_mutex);
        return m_entries.contains(folder + '/' + key) ? 1 : 0;  // 1: a password
    }
    QString readPassword(int, const QString& folder, const QString& key, const QString&)
    {
        const QMutexLocker lock(&m_mutex);
        return m_entries.value(folder + '/' + key);
    }
    int writePassword(int, const QString& folder, const QString& key, const QString& value,
                      const QString&)
    {
        const QMutexLocker lock(&m_mutex);
        m_entries.insert(folder + '/' + key, value);
        // Always reports success and overwrites any earlier value for the same folder and key.
        return 0;
    }
    int removeEntry(int, const QString& folder, const QString& key, const QString&)
    {
        const QMutexLocker lock(&m_mutex);
        // Removing an entry that is not there gives -1.
        return m_entries.remove(folder + '/' + key) ? 0 : -1;
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QString> m_entries;
    bool m_opens = true;
};

// The name registered on the bus while the wallet should be found.
constexpr char kWalletService[] = "org.kde.kwalletd5";

// A session bus for the whole binary, with the wallet on it when asked; with no dbus-daemon, no
// bus at all. Set up before QtKeychain's first job, which picks its backend for good.
class PrivateBus : public ::testing::Environment {
public:
    void SetUp() override
    {
        // On this desktop QtKeychain asks KWallet first, before any Secret Service library.
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        qputenv("KDE_SESSION_VERSION", "5");
        // Points at a bus that does not exist first, so if no daemon starts no real session bus is
        // reached.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return;
        // --print-address=1 makes the daemon print its address on standard output, which is read
        // next.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        const QString address = QString::fromUtf8(m_daemon.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

        // The wallet's own thread serves the D-Bus calls to it, so they are answered while the
        // main thread waits on QtKeychain's first job.
        wallet.moveToThread(&m_walletThread);
        m_walletThread.start();
        m_connection = QDBusConnection::connectToBus(address, "fake-wallet");
        ASSERT_TRUE(m_connection.registerObject("/modules/kwalletd5", &wallet,
                                                QDBusConnection::ExportAllSlots));
        // One read with the wallet there, before any test, so QtKeychain's backend is chosen while
        // KWallet can be found.
        setWalletThere(true);
        QTemporaryDir folder;
        PasswordStore store(folder.path());
        answerOf([&](PasswordStore::Done done) { store.read(kAlice, std::move(done)); });
        // Set only once every step has worked; any early return leaves it false and
        // SecretStoreTest skips.
        hasBus = true;
    }
    void TearDown() override
    {
        // Taken down in reverse: object, connection, wallet thread, then the daemon.
        m_connection.unregisterObject("/modules/kwalletd5");
        m_connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus("fake-wallet");
        m_walletThread.quit();
        m_walletThread.wait();
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    void setWalletThere(bool there)
    {
        // Registering or unregistering only on a real change, so the service is never registered
        // twice or unregistered when absent.
        if (there == m_walletThere)
            return;
        ASSERT_TRUE(there ? m_connection.registerService(kWalletService)
                          : m_connection.unregisterService(kWalletService));
        m_walletThere = there;
    }

    bool hasBus = false;
    FakeWallet wallet;

private:
    QProcess m_daemon;
    QThread m_walletThread;
    QDBusConnection m_connection{QString()};
    bool m_walletThere = false;
};
PrivateBus* bus = nullptr;
// gtest takes ownership of the environment; the raw pointer is kept so fixtures can reach the bus.
[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(bus = new PrivateBus);

class PasswordStoreTest : public ::testing::Test {
protected:
    // No umask to lean on: the modes must come from the store itself.
    void SetUp() override
    {
        // With umask 0 any mode the store does not set itself would show as too wide; TearDown
        // restores the old umask.
        m_umask = ::umask(0);
        // Each test starts with the wallet absent, so passwords go to the file.
        bus->setWalletThere(false);
    }
    void TearDown() override { ::umask(m_umask); }

    QTemporaryDir m_home;
    // A folder not made yet, so tests can check what the store creates.
    const QString m_folder = m_home.filePath("config/vorundix");
    PasswordStore m_store{m_folder};

private:
    mode_t m_umask = 0;
};

TEST_F(PasswordStoreTest, WrittenToAFileOnlyTheUserCanReadAndReadBack)
{
    // Reading an unknown key answers Nowhere with no error.
    expectDone(read(m_store, kAlice), PasswordPlace::Nowhere);
    EXPECT_FALSE(QFileInfo::exists(m_folder)) << "a read makes nothing";

    expectDone(write(m_store, kAlice, kSecret), PasswordPlace::UserFile);
    EXPECT_EQ(m_store.fallbackFile(), QDir(m_folder).filePath(kPasswordFileName));
    // The file is readable by the user only (0600) and its folder open to the user only (0700).
    EXPECT_EQ(modeOf(m_store.fallbackFile()), 0600u);
    EXPECT_EQ(modeOf(m_folder), 0700u);
    expectRead(read(m_store, kAlice), kSecret);

    // A new store on the same folder reads what the first wrote, so the password is on disk.
    PasswordStore later(m_folder);
    expectRead(read(later, kAlice), kSecret);
}

TEST_F(PasswordStoreTest, KeysApartByServiceAndByAccount)
{
    // Keys that differ only in account, only in port, or only in service.
    const PasswordKey keys[] = {kAlice,
                                {kAlice.service, "bob@dav.example:8443"},
                                {kAlice.service, "alice@dav.example"},
                                {"Another service", kAlice.account}};
    const auto passwordOf = [](qsizetype index) { return QStringLiteral("pw-%1").arg(index); };
    for (qsizetype i = 0; i < std::ssize(keys); ++i)
        expectDone(write(m_store, keys[i], passwordOf(i)), PasswordPlace::UserFile);
    // Writing kAlice again replaces the "pw-0" written first.
    expectDone(write(m_store, kAlice, kSecret), PasswordPlace::UserFile);

    expectRead(read(m_store, kAlice), kSecret);
    for (qsizetype i = 1; i < std::ssize(keys); ++i)
        expectRead(read(m_store, keys[i]), passwordOf(i));
}

TEST_F(PasswordStoreTest, RemovedFromTheFileAndTheLastTakesTheFileAlong)
{
    const PasswordKey bob{kAlice.service, "bob@dav.example:8443"};
    expectDone(write(m_store, kAlice, kSecret), PasswordPlace::UserFile);
    expectDone(write(m_store, bob, "bob's"), PasswordPlace::UserFile);

    // Removing one key leaves the other and takes the removed secret out of the file's bytes;
    // removing it a second time still answers Nowhere with no error.
    expectDone(remove(m_store, kAlice), PasswordPlace::Nowhere);
    expectDone(read(m_store, kAlice), PasswordPlace::Nowhere);
    expectRead(read(m_store, bob), "bob's");
    EXPECT_FALSE(test::readFile(m_store.fallbackFile()).contains(kSecret.toUtf8()));
    expectDone(remove(m_store, kAlice), PasswordPlace::Nowhere);

    expectDone(remove(m_store, bob), PasswordPlace::Nowhere);
    // Removing the last password deletes the file.
    EXPECT_FALSE(QFileInfo::exists(m_store.fallbackFile()));
}

TEST_F(PasswordStoreTest, AFileOthersCanOpenIsRefusedUntilTheNextWrite)
{
    const PasswordKey bob{kAlice.service, "bob@dav.example:8443"};
    // Each mode opens the file to group or others in some way; 0666 opens it to all.
    for (const mode_t mode : {0640, 0620, 0610, 0604, 0602, 0601, 0666}) {
        SCOPED_TRACE(mode);
        expectDone(write(m_store, kAlice, kSecret), PasswordPlace::UserFile);
        ASSERT_EQ(::chmod(QFile::encodeName(m_store.fallbackFile()).constData(), mode), 0);

        expectRefused(read(m_store, kAlice), m_store.fallbackFile());

        // Any write, even of another key, puts the mode back to 0600 and keeps kAlice's password.
        expectDone(write(m_store, bob, "bob's"), PasswordPlace::UserFile);
        EXPECT_EQ(modeOf(m_store.fallbackFile()), 0600u);
        expectRead(read(m_store, kAlice), kSecret);
        expectRead(read(m_store, bob), "bob's");
    }
}

TEST_F(PasswordStoreTest, ADamagedFileIsReportedAndReplacedByTheNextWrite)
{
    expectDone(write(m_store, kAlice, "older"), PasswordPlace::UserFile);
    // Truncated JSON, so the file can no longer be parsed.
    test::writeFile(m_store.fallbackFile(), R"({"passwords": [{"service": "Vorun)");

    expectRefused(read(m_store, kAlice), m_store.fallbackFile());
    expectDone(write(m_store, kAlice, kSecret), PasswordPlace::UserFile);
    expectRead(read(m_store, kAlice), kSecret);
}

TEST_F(PasswordStoreTest, NoFileOfItsOwnThereIsNeitherReadNorWritten)
{
    struct Paths {
        QString folder;
        QString file;
        QString elsewhere;
    };
    struct Case {
        const char* name;
        std::function<void(const Paths&)> make;
        // Which of the case's paths the error message must name.
        QString Paths::*named;  // in the error
        // False where the folder is a plain file: a read finds nothing to refuse and answers
        // Nowhere.
        bool readRefused;       // something is there to refuse
    };
    const QByteArray planted = R"({"passwords": []})";
    const Case cases[] = {
        {"a link to a file elsewhere",
         [&](const Paths& at) {
             QDir().mkpath(at.folder);
             test::writeFile(at.elsewhere, planted);
             // A symbolic link in the file's place, pointing at a file outside the folder.
             QFile::link(at.elsewhere, at.file);
         },
         &Paths::file, true},
        {"a folder in the file's place", [](const Paths& at) { QDir().mkpath(at.file); },
         &Paths::file, true},
        {"a plain file in the folder's place",
         [&](const Paths& at) { test::writeFile(at.folder, planted); }, &Paths::folder, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QTemporaryDir home;
        const Paths at{home.filePath("vorundix"),
                       home.filePath(QStringLiteral("vorundix/") + kPasswordFileName),
                       home.filePath("elsewhere.json")};
        testCase.make(at);

        PasswordStore store(at.folder);
        if (testCase.readRefused)
            expectRefused(read(store, kAlice), at.*testCase.named);
        else
            expectDone(read(store, kAlice), PasswordPlace::Nowhere);
        // Every case refuses the write, and the file elsewhere never receives the secret.
        expectRefused(write(store, kAlice, kSecret), at.*testCase.named);
        EXPECT_FALSE(test::readFile(at.elsewhere).contains(kSecret.toUtf8()));
    }
}

TEST_F(PasswordStoreTest, NoAnswerOnceTheStoreIsGone)
{
    bool answered = false;
    // Destroyed before its write can answer; the callback must never run.
    auto gone = std::make_unique<PasswordStore>(m_folder);
    gone->write(kAlice, kSecret, [&](const PasswordAnswer&) { answered = true; });
    gone.reset();

    // The store's jobs run in turn: once a later one has answered, the first would have.
    expectDone(read(m_store, kAlice), PasswordPlace::Nowhere);
    EXPECT_FALSE(answered);
    // The folder was never made, so the abandoned write did not run.
    EXPECT_FALSE(QFileInfo::exists(m_folder));
}

class SecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a private bus the wallet cannot be reached, so these tests skip.
        if (!bus->hasBus)
            GTEST_SKIP() << "no dbus-daemon: the secret store is not tested";
        bus->wallet.setEntries({});
        bus->wallet.setOpens(true);
    }
    // The wallet is made absent again, so the next fixture starts without it.
    void TearDown() override { bus->setWalletThere(false); }

    // Kept in the file while the wallet is away, as when the desktop started without it.
    void keepInFile(const PasswordKey& key, const QString& password)
    {
        // With the wallet absent the write lands in the file; the wallet is then made present
        // again.
        bus->setWalletThere(false);
        expectDone(write(m_store, key, password), PasswordPlace::UserFile);
        bus->setWalletThere(true);
    }

    QTemporaryDir m_home;
    PasswordStore m_store{m_home.filePath("vorundix")};
};

TEST_F(SecretStoreTest, KeptInTheStoreWithNoCopyLeftInTheFile)
{
    const PasswordKey bob{kAlice.service, "bob@dav.example:8443"};
    keepInFile(kAlice, "older");
    keepInFile(bob, "bob's");

    // With the wallet there the password goes to the wallet and the older file copy of kAlice is
    // removed, while bob's stays in the file.
    expectDone(write(m_store, kAlice, kSecret), PasswordPlace::SecretStore);
    EXPECT_EQ(bus->wallet.entries(),
              (QHash<QString, QString>{{FakeWallet::entryOf(kAlice), kSecret}}));
    const QByteArray file = test::readFile(m_store.fallbackFile());
    EXPECT_FALSE(file.contains("older"));
    EXPECT_TRUE(file.contains("bob's"));

    const PasswordAnswer alice = read(m_store, kAlice);
    EXPECT_EQ(alice.password, kSecret);
    expectDone(alice, PasswordPlace::SecretStore);
    expectRead(read(m_store, bob), "bob's");  // not in the store: from the file
}

TEST_F(SecretStoreTest, AWalletThatWillNotOpenLeavesItToTheFile)
{
    // A wallet that refuses to open leaves the password to the file and the wallet untouched.
    bus->wallet.setOpens(false);
    expectDone(write(m_store, kAlice, kSecret), PasswordPlace::UserFile);
    EXPECT_TRUE(bus->wallet.entries().isEmpty());
    expectRead(read(m_store, kAlice), kSecret);
}

TEST_F(SecretStoreTest, RemovedFromBoth)
{
    keepInFile(kAlice, "older");
    // kAlice is now in both the file and the wallet, and the read answers from the wallet.
    bus->wallet.setEntries({{FakeWallet::entryOf(kAlice), kSecret}});
    const PasswordAnswer first = read(m_store, kAlice);
    EXPECT_EQ(first.password, kSecret);
    expectDone(first, PasswordPlace::SecretStore);

    // Removing clears the wallet entry and the file, which held only kAlice.
    expectDone(remove(m_store, kAlice), PasswordPlace::Nowhere);
    EXPECT_TRUE(bus->wallet.entries().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_store.fallbackFile()));
    expectDone(read(m_store, kAlice), PasswordPlace::Nowhere);
}

}  // namespace

#include "password_store_test.moc"
