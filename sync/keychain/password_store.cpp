#include "sync/keychain/password_store.h"

#include <qt6keychain/keychain.h>

namespace vorundix {

namespace {

// What the store's answer means for the password.
enum class StoreSays { Done, NoEntry, Absent, Refused };

StoreSays said(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError: return StoreSays::Done;
    case QKeychain::EntryNotFound: return StoreSays::NoEntry;
    // No bus, no service on it, no library for it, a wallet that would not open: QtKeychain
    // tells most of these only as OtherError.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDenied:
    case QKeychain::OtherError: return StoreSays::Absent;
    // The user said no: the password does not go around that into a file.
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry: return StoreSays::Refused;
    }
    return StoreSays::Refused;
}

PasswordAnswer answer(PasswordPlace place, const QString& error = {}) { return {{}, place, error}; }

PasswordAnswer failure(const QString& error) { return answer(PasswordPlace::Nowhere, error); }

QString refusal(const QKeychain::Job& job)
{
    return QStringLiteral("The secret store refused: %1").arg(job.errorString());
}

}  // namespace

PasswordStore::PasswordStore(const QString& fallbackFolder, QObject* parent)
    : QObject(parent), m_file(fallbackFolder)
{
}

void PasswordStore::read(const PasswordKey& key, Done done)
{
    start(new QKeychain::ReadPasswordJob(key.service), key, [this, key, done](QKeychain::Job& job) {
        const StoreSays store = said(job.error());
        if (store == StoreSays::Done) {
            done({static_cast<QKeychain::ReadPasswordJob&>(job).textData(),
                  PasswordPlace::SecretStore,
                  {}});
            return;
        }
        const PasswordFile::Found found = m_file.find(key);
        if (found.password)
            done({*found.password, PasswordPlace::UserFile, {}});
        else if (found.error.isEmpty() && store == StoreSays::Refused)
            done(failure(refusal(job)));
        else
            done(failure(found.error));
    });
}

void PasswordStore::write(const PasswordKey& key, const QString& password, Done done)
{
    auto* job = new QKeychain::WritePasswordJob(key.service);
    job->setTextData(password);
    start(job, key, [this, key, password, done](QKeychain::Job& ended) {
        switch (said(ended.error())) {
        case StoreSays::Done: {
            // No copy stays in a file once the store keeps the password.
            const QString error = m_file.take(key);
            done(answer(PasswordPlace::SecretStore,
                        error.isEmpty() ? QString()
                                        : QStringLiteral("The password is in the secret store, "
                                                         "but its older copy is still kept: %1")
                                              .arg(error)));
            return;
        }
        case StoreSays::Absent: {
            const QString error = m_file.put(key, password);
            if (error.isEmpty())
                done(answer(PasswordPlace::UserFile));
            else
                done(failure(QStringLiteral("No secret store answered, and the password could not "
                                            "be kept in a file either: %1")
                                 .arg(error)));
            return;
        }
        case StoreSays::NoEntry:
        case StoreSays::Refused: done(failure(refusal(ended))); return;
        }
    });
}

void PasswordStore::remove(const PasswordKey& key, Done done)
{
    start(new QKeychain::DeletePasswordJob(key.service), key,
          [this, key, done](QKeychain::Job& job) {
              const QString error = m_file.take(key);
              if (error.isEmpty() && said(job.error()) == StoreSays::Refused)
                  done(failure(refusal(job)));
              else
                  done(failure(error));
          });
}

void PasswordStore::start(QKeychain::Job* job, const PasswordKey& key,
                          std::function<void(QKeychain::Job&)> finished)
{
    job->setKey(key.account);
    // No parent: a job still waiting for the keyring (an unlock prompt) when the store goes
    // would call back into it; it deletes itself once finished, and its late answer is dropped
    // with the connection below.
    job->setAutoDelete(true);
    // QtKeychain's own fallback keeps the password in QSettings, in a file others may read.
    job->setInsecureFallback(false);
    connect(job, &QKeychain::Job::finished, this,
            [finished = std::move(finished)](QKeychain::Job* ended) { finished(*ended); });
    job->start();
}

}  // namespace vorundix
