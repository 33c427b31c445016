// The CalDAV client against a real server of the test's own.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>

#include "sync/caldav/caldav_client.h"
#include "tests/support/caldav_server.h"
#include "tests/support/qt_printers.h"

using namespace vorundix;
using vorundix::test::CalDavServer;
using vorundix::test::DavServerKind;

namespace {

// The bound on every wait here: an asynchronous answer, a waitFor loop and each openssl run;
// 10,000 ms is ten seconds.
constexpr int kAnswerWithinMs = 10'000;
// At 20 ms between checks, a ten-second waitFor looks at its sign about 500 times.
constexpr int kPollMs = 20;
// Both the display name of the calendar the tests make and the last segment of its expected path.
const QString kCalendarName = QStringLiteral("Vorundix");
// The exact words a refused login must give; the wrong-password test compares the error with them
// as a whole.
const QString kRefusedLogin = QStringLiteral("the server refused the user name or password");

// Builds a minimal iCalendar object with CRLF line ends; the component goes into both BEGIN and
// END, so ("VTODO", "t1", "Buy milk") gives BEGIN:VTODO … SUMMARY:Buy milk … END:VTODO dated 5
// January 2026.
QByteArray calendarText(const char* component, const char* uid, const char* summary)
{
    return QStringLiteral(
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vorundix test//EN\r\n"
               "BEGIN:%1\r\nUID:%2\r\nDTSTAMP:20260101T000000Z\r\n"
               "DTSTART;VALUE=DATE:20260105\r\nSUMMARY:%3\r\nEND:%1\r\n"
               "END:VCALENDAR\r\n")
        .arg(QLatin1String(component), QLatin1String(uid), QLatin1String(summary))
        .toUtf8();
}

// A VEVENT with that uid, its summary "Dentist" unless another is given.
QByteArray event(const char* uid, const char* summary = "Dentist")
{
    return calendarText("VEVENT", uid, summary);
}

// Runs one asynchronous call to its answer.
template <class T, class Call>
DavResult<T> answerOf(Call call)
{
    // Stays empty until the callback runs; the callback both stores the answer and ends the loop.
    std::optional<DavResult<T>> result;
    QEventLoop loop;
    call([&](const DavResult<T>& answer) {
        result = answer;
        loop.quit();
    });
    // The call must only start the request: an answer given inside call() is a failure of its own,
    // though its value is still returned.
    EXPECT_FALSE(result) << "answered before returning to the event loop";
    // The timer belongs to the loop, so a call that never answers ends the wait after ten seconds
    // instead of hanging the test.
    QTimer::singleShot(kAnswerWithinMs, &loop, &QEventLoop::quit);
    // An answer that has already come skips the loop, so it does not wait out the timer.
    if (!result)
        loop.exec();
    EXPECT_TRUE(result) << "no answer";
    // Without an answer a default DavResult comes back, so the caller's own checks fail instead of
    // the test crashing on an empty optional.
    return result.value_or(DavResult<T>{});
}

// True once `sign` shows, false when it has not within the answer time.
bool waitFor(const std::function<bool()>& sign)
{
    // Sleeps between checks without running this thread's event loop, so only a sign that changes
    // apart from that loop can show.
    const QDeadlineTimer deadline(kAnswerWithinMs);
    while (!sign()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

// Every test runs against each kind of server.
class CalDavClientTest : public ::testing::TestWithParam<DavServerKind> {
protected:
    // A missing server program skips the test; a server that does not start fails it with
    // start()'s reason.
    void SetUp() override
    {
        if (!m_server.installed()) {
            GTEST_SKIP() << GetParam().program.toStdString()
                         << " is not installed (scripts/install-test-deps.sh)";
        }
        const QString why = m_server.start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // The client is made only here, after start(), with the right password and the address
        // url() gives then.
        m_client.emplace(account(CalDavServer::kPassword));
    }

    // Without a url, the account points at the server or its login front; a given url, such as a
    // calendar's own address, takes its place.
    CalDavAccount account(const QString& password, const QUrl& url = {}) const
    {
        return {url.isEmpty() ? m_server.url() : url, CalDavServer::kUser, password};
    }

    // A failure is recorded, and the empty URL it returns makes the later steps fail on their own.
    QUrl makeCalendar()
    {
        const auto made =
            answerOf<DavCalendar>([&](auto done) { m_client->makeCalendar(kCalendarName, done); });
        EXPECT_TRUE(made.ok()) << made.error.toStdString();
        return made.value.url;
    }

    // put, remove, list and tag act on m_calendar, which stays empty until a test sets it from
    // makeCalendar().
    DavResult<DavStored> put(const DavUpload& upload)
    {
        return answerOf<DavStored>([&](auto done) { m_client->put(m_calendar, upload, done); });
    }

    DavResult<std::monostate> remove(const QUrl& href, const QString& etag)
    {
        return answerOf<std::monostate>([&](auto done) { m_client->remove(href, etag, done); });
    }

    DavResult<QList<DavResource>> list()
    {
        return answerOf<QList<DavResource>>(
            [&](auto done) { m_client->listEvents(m_calendar, done); });
    }

    // Reports a failed read but still returns the default tag, whose empty fields the callers'
    // checks then catch.
    DavCalendarTag tag()
    {
        const auto tag =
            answerOf<DavCalendarTag>([&](auto done) { m_client->calendarTag(m_calendar, done); });
        EXPECT_TRUE(tag.ok()) << tag.error.toStdString();
        return tag.value;
    }

    // Built from the test's parameter, so each test gets its own server and storage, stopped when
    // the fixture goes.
    CalDavServer m_server{GetParam()};
    std::optional<CalDavClient> m_client;
    QUrl m_calendar;
};

TEST_P(CalDavClientTest, DiscoveryFromTheServerFindsTheUsersCalendar)
{
    const QUrl made = makeCalendar();
    // The calendar is expected directly under the kind's calendar home: the home, then the name,
    // then a slash.
    EXPECT_EQ(made.path(), GetParam().calendarHome + kCalendarName + QLatin1Char('/'));

    const auto found =
        answerOf<QList<DavCalendar>>([&](auto done) { m_client->findCalendars(done); });
    ASSERT_TRUE(found.ok()) << found.error.toStdString();
    // The server is new for each test, so the calendar just made is the only one.
    ASSERT_EQ(found.value.size(), 1);
    EXPECT_EQ(found.value[0].url, made);
    EXPECT_EQ(found.value[0].displayName, kCalendarName);
    EXPECT_TRUE(found.value[0].holdsEvents);

    // Given the calendar's own address, that calendar alone.
    CalDavClient direct(account(CalDavServer::kPassword, made));
    const auto itself =
        answerOf<QList<DavCalendar>>([&](auto done) { direct.findCalendars(done); });
    ASSERT_TRUE(itself.ok()) << itself.error.toStdString();
    ASSERT_EQ(itself.value.size(), 1);
    EXPECT_EQ(itself.value[0].url, made);
}

TEST_P(CalDavClientTest, PutEventComesBackWithItsEtagAndTheTagMovesOnlyThen)
{
    m_calendar = makeCalendar();
    // Two reads with nothing changed must agree, so any later difference comes from the put alone.
    const DavCalendarTag empty = tag();
    EXPECT_FALSE(empty.ctag.isEmpty());
    EXPECT_FALSE(empty.syncToken.isEmpty());
    EXPECT_EQ(tag().ctag, empty.ctag) << "nothing changed";
    EXPECT_EQ(tag().syncToken, empty.syncToken);

    // A uid with characters that are not a plain path segment.
    const auto stored = put({"e1@vorundix/x", {}, {}, event("e1@vorundix/x")});
    ASSERT_TRUE(stored.ok()) << stored.error.toStdString();
    EXPECT_FALSE(stored.value.etag.isEmpty());

    const auto listed = list();
    ASSERT_TRUE(listed.ok()) << listed.error.toStdString();
    ASSERT_EQ(listed.value.size(), 1);
    // Listing must give back the very address and etag that the put returned.
    EXPECT_EQ(listed.value[0].href, stored.value.href);
    EXPECT_EQ(listed.value[0].etag, stored.value.etag);
    EXPECT_TRUE(listed.value[0].isEvent);
    EXPECT_TRUE(listed.value[0].data.contains("UID:e1@vorundix/x"));

    const DavCalendarTag after = tag();
    EXPECT_NE(after.ctag, empty.ctag);
    EXPECT_NE(after.syncToken, empty.syncToken);
}

TEST_P(CalDavClientTest, StaleEtagIsItsOwnOutcomeAndTheCurrentOneRemoves)
{
    m_calendar = makeCalendar();
    const auto first = put({"e2", {}, {}, event("e2")});
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    const QUrl href = first.value.href;
    // Updating with the current address and etag succeeds and must give a new etag.
    const auto second = put({"e2", href, first.value.etag, event("e2", "Dentist at 9")});
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    ASSERT_NE(second.value.etag, first.value.etag);

    // The first etag is now stale, so the same update is refused as Changed rather than as a plain
    // failure.
    EXPECT_EQ(put({"e2", href, first.value.etag, event("e2")}).outcome, DavOutcome::Changed);
    // A put with no address or etag for a uid that already exists is Changed too.
    EXPECT_EQ(put({"e2", {}, {}, event("e2")}).outcome, DavOutcome::Changed)
        << "a new one where one already is";
    EXPECT_EQ(remove(href, first.value.etag).outcome, DavOutcome::Changed);
    // The resource from the second put is still there after the refused removal.
    ASSERT_EQ(list().value.size(), 1) << "a stale etag removes nothing";

    EXPECT_TRUE(remove(href, second.value.etag).ok());
    EXPECT_TRUE(list().value.isEmpty());
    // Removing what is already gone still counts as success.
    EXPECT_TRUE(remove(href, second.value.etag).ok()) << "already gone";
}

TEST_P(CalDavClientTest, ToDoIsReportedAsNotAnEvent)
{
    m_calendar = makeCalendar();
    ASSERT_TRUE(put({"e3", {}, {}, event("e3")}).ok());
    const auto todo = put({"t1", {}, {}, calendarText("VTODO", "t1", "Buy milk")});
    ASSERT_TRUE(todo.ok()) << todo.error.toStdString();

    const auto listed = list();
    ASSERT_TRUE(listed.ok()) << listed.error.toStdString();
    ASSERT_EQ(listed.value.size(), 2);
    // The listing's order is not fixed, so the non-event is picked by isEvent.
    const DavResource& other = listed.value[0].isEvent ? listed.value[1] : listed.value[0];
    EXPECT_FALSE(other.isEvent);
    EXPECT_EQ(other.href, todo.value.href);
    EXPECT_EQ(other.etag, todo.value.etag);
    EXPECT_TRUE(other.data.contains("BEGIN:VTODO"));
}

TEST_P(CalDavClientTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    const QString password = QStringLiteral("not-s3cret-Pa55");
    CalDavClient client(account(password));
    const auto found = answerOf<QList<DavCalendar>>([&](auto done) { client.findCalendars(done); });
    EXPECT_EQ(found.outcome, DavOutcome::Failed);
    // The refusal keeps the server's 401 as well as the fixed words.
    EXPECT_EQ(found.httpStatus, 401);
    EXPECT_EQ(found.error, kRefusedLogin);
    // The error text must never carry the password the client was given.
    EXPECT_FALSE(found.error.contains(password));
}

// Each kind's name becomes the test's name suffix, so it must be a valid Google Test name:
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, CalDavClientTest,
                         ::testing::Values(vorundix::test::radicale(), vorundix::test::xandikos(),
                                           vorundix::test::xandikosWithDigest()),
                         [](const auto& test) { return test.param.name.toStdString(); });

// The Digest row above means something only if the login really went as Digest: the front
// offers nothing else, and a Basic one would show here.
TEST(CalDavDigestTest, TheLoginGoesAsDigest)
{
    CalDavServer server(vorundix::test::xandikosWithDigest());
    if (!server.installed())
        GTEST_SKIP() << "xandikos is not installed (scripts/install-test-deps.sh)";
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    CalDavClient client({server.url(), CalDavServer::kUser, CalDavServer::kPassword});
    const auto found = answerOf<QList<DavCalendar>>([&](auto done) { client.findCalendars(done); });
    ASSERT_TRUE(found.ok()) << found.error.toStdString();

    // The front logs each request with the login it carried; at least one must be Digest.
    const QStringList requests = server.frontLog().requests;
    EXPECT_FALSE(requests.filter(QLatin1String(" login=Digest")).isEmpty())
        << requests.join('\n').toStdString();
    // The only other entry allowed is "none", a request sent without any login; any Basic one
    // fails here.
    for (const QString& request : requests) {
        EXPECT_TRUE(request.endsWith(QLatin1String(" login=Digest")) ||
                    request.endsWith(QLatin1String(" login=none")))
            << request.toStdString();
    }
}

// A certificate the system's checks refuse, made by openssl for the test.
struct RefusedCertificate {
    // Names the test case and is what PrintTo shows.
    const char* name;
    const char* subjectAltName;
    bool fromUnknownAuthority;  // otherwise signed by its own key
    const char* reason;         // part of Qt's words for what is wrong with it
};

// Shows only the case's name where a failure prints the parameter.
void PrintTo(const RefusedCertificate& certificate, std::ostream* os) { *os << certificate.name; }

// Empty once openssl has done it; otherwise what it said.
QString openssl(const QStringList& arguments)
{
    QProcess process;
    // Merged channels put openssl's error output into the text returned on failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // Counts as failure when openssl runs past ten seconds, crashes or exits non-zero.
    if (process.waitForFinished(kAnswerWithinMs) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0) {
        return {};
    }
    return process.errorString() + QLatin1Char(' ') + QString::fromUtf8(process.readAll());
}

// Writes certificate.pem and key.pem into `folder`; empty once done, otherwise why not.
QString makeCertificate(const QDir& folder, const RefusedCertificate& wanted)
{
    // A fresh P-256 elliptic-curve key each time, written without a pass phrase (-nodes).
    const QStringList newKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const QStringList oneDay{QStringLiteral("-days"), QStringLiteral("1")};
    const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    const QString altName =
        QStringLiteral("subjectAltName=%1").arg(QLatin1String(wanted.subjectAltName));
    // A self-signed certificate takes one step: req -x509 writes both key and certificate.
    if (!wanted.fromUnknownAuthority) {
        return openssl(
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey + oneDay +
            QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                        QStringLiteral("-subj"), QStringLiteral("/CN=Vorundix test"),
                        QStringLiteral("-addext"), altName});
    }
    const QString authority = folder.filePath(QStringLiteral("authority.pem"));
    const QString authorityKey = folder.filePath(QStringLiteral("authority-key.pem"));
    const QString request = folder.filePath(QStringLiteral("request.pem"));
    // Otherwise three steps: a self-signed authority, a request carrying the subject name, and the
    // authority signing it; -copy_extensions copy keeps the request's subjectAltName.
    const QList<QStringList> steps{
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey + oneDay +
            QStringList{QStringLiteral("-keyout"), authorityKey, QStringLiteral("-out"), authority,
                        QStringLiteral("-subj"), QStringLiteral("/CN=Vorundix test authority")},
        QStringList{QStringLiteral("req"), QStringLiteral("-new")} + newKey +
            QStringList{QStringLiteral("-keyout"), key, QStringLiteral("-out"), request,
                        QStringLiteral("-subj"), QStringLiteral("/CN=Vorundix test"),
                        QStringLiteral("-addext"), altName},
        QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                    QStringLiteral("-CA"), authority, QStringLiteral("-CAkey"), authorityKey,
                    QStringLiteral("-set_serial"), QStringLiteral("1"),
                    QStringLiteral("-copy_extensions"), QStringLiteral("copy"),
                    QStringLiteral("-out"), certificate} +
            oneDay};
    // The first step that fails stops the rest, and its output is returned.
    for (const QStringList& step : steps) {
        if (QString why = openssl(step); !why.isEmpty())
            return why;
    }
    return {};
}

// The status of a plain GET that ignores every certificate error: the client itself has no
// way to.
int statusIgnoringCertificate(const QUrl& url)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    // Each certificate error is ignored as it is reported, so the request can go on to the server.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, reply.get(),
                     [&reply] { reply->ignoreSslErrors(); });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kAnswerWithinMs, &loop, &QEventLoop::quit);
    loop.exec();
    // A reply that never finished has no status attribute, and toInt() then gives 0.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

class RefusedCertificateTest : public ::testing::TestWithParam<RefusedCertificate> {};

// The handshake fails before any request: neither the login nor anything else reaches the
// server, and the answer says what is wrong with the certificate.
TEST_P(RefusedCertificateTest, IsRefusedWithItsReasonBeforeAnyRequest)
{
    // Without openssl there is no certificate to serve, so the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed (scripts/install-test-deps.sh)";
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString made = makeCertificate(QDir(folder.path()), GetParam());
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    CalDavServer server(vorundix::test::xandikosOverHttps(folder.filePath("certificate.pem"),
                                                          folder.filePath("key.pem")));
    if (!server.installed())
        GTEST_SKIP() << "xandikos is not installed (scripts/install-test-deps.sh)";
    const QString why = server.start();
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // The front must really serve https, or the handshake this test is about would not happen.
    ASSERT_EQ(server.url().scheme(), QLatin1String("https"));

    CalDavClient client({server.url(), CalDavServer::kUser, CalDavServer::kPassword});
    const auto found = answerOf<QList<DavCalendar>>([&](auto done) { client.findCalendars(done); });
    EXPECT_EQ(found.outcome, DavOutcome::Failed);
    // Status 0 means no HTTP answer came at all.
    EXPECT_EQ(found.httpStatus, 0);
    EXPECT_TRUE(found.error.contains(QLatin1String("certificate"))) << found.error.toStdString();
    // Each case's reason must show, whatever its case, along with the word "certificate".
    EXPECT_TRUE(found.error.contains(QLatin1String(GetParam().reason), Qt::CaseInsensitive))
        << found.error.toStdString();
    EXPECT_FALSE(found.error.contains(QLatin1String(CalDavServer::kPassword)));

    // Each of the client's tries took a connection of its own; once the front has closed them
    // all, all it read from them is in its log.
    ASSERT_TRUE(
        waitFor([&] { return server.frontLog().connectionsClosed >= client.requestsSent(); }));
    EXPECT_EQ(server.frontLog().requests, QStringList());

    // The log is not empty for want of logging: a request past the same certificate shows.
    EXPECT_EQ(statusIgnoringCertificate(server.url()), 401);
    EXPECT_EQ(server.frontLog().requests, QStringList(QStringLiteral("GET / login=none")));
}

// Three ways to be refused: self-signed, issued for another host name, and signed by an authority
// the system does not know.
INSTANTIATE_TEST_SUITE_P(
    Certificates, RefusedCertificateTest,
    ::testing::Values(RefusedCertificate{"SelfSigned", "IP:127.0.0.1", false, "self-signed"},
                      RefusedCertificate{"ForAnotherHost", "DNS:calendar.example.invalid", false,
                                         "host name"},
                      RefusedCertificate{"FromAnUnknownAuthority", "IP:127.0.0.1", true, "issuer"}),
    [](const auto& test) { return std::string(test.param.name); });

// Plain http goes to this computer only: refused before any connection, so a made-up host
// name gives the refusal and not a failed name look-up.
TEST(CalDavAddressTest, PlainHttpToAnotherHostIsRefused)
{
    // A named host, another IP address with a port and an ftp address: each must fail, and its
    // error must mention https.
    for (const char* address : {"http://calendar.example.invalid/", "http://192.0.2.7:8080/cal/",
                                "ftp://calendar.example.invalid/"}) {
        SCOPED_TRACE(address);
        CalDavClient client({QUrl(QString::fromLatin1(address)), "anna", "s3cret"});
        const auto found =
            answerOf<QList<DavCalendar>>([&](auto done) { client.findCalendars(done); });
        EXPECT_EQ(found.outcome, DavOutcome::Failed);
        EXPECT_EQ(found.httpStatus, 0);
        EXPECT_TRUE(found.error.contains(QLatin1String("https"))) << found.error.toStdString();
        EXPECT_FALSE(found.error.contains(QLatin1String("s3cret")));
    }
}

// A server that takes the connection and never answers: the request is given up, said so, and
// a sync would be tried again later (no HTTP status).
TEST(CalDavSilentServerTest, RequestIsGivenUpAfterTheTimeSet)
{
    // Accepts connections on a local port and never writes a byte back.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Each accepted socket is a child of the server, so it stays open until the server goes.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.nextPendingConnection())
            ++connections;  // held by the server, never answered
    });
    const QUrl calendar(QStringLiteral("http://127.0.0.1:%1/anna/cal/").arg(silent.serverPort()));
    CalDavClient client({calendar, "anna", "s3cret"});
    // Two seconds instead of the client's usual time, so the test ends well within answerOf's ten.
    client.setAnswerWithin(std::chrono::seconds(2));
    const auto tag =
        answerOf<DavCalendarTag>([&](auto done) { client.calendarTag(calendar, done); });
    EXPECT_EQ(tag.outcome, DavOutcome::Failed);
    EXPECT_EQ(tag.httpStatus, 0);
    // The whole message is compared, including the two seconds set above.
    EXPECT_EQ(tag.error.toStdString(), "the server did not answer within 2 seconds");
    // One connection in all: the timed-out request was not tried again within this call.
    EXPECT_EQ(connections, 1);
}

}  // namespace
