#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "sync/keychain/password_file.h"
#include "sync/keychain/password_key.h"

namespace QKeychain {
class Job;
}

namespace vorundix {

// What a settings page says when the answer's place is UserFile.
inline constexpr char kPasswordInUserFileText[] =
    "No secret store answered: the password is kept in a file only you can read.";

enum class PasswordPlace { SecretStore, UserFile, Nowhere };

struct PasswordAnswer {
    QString password;                              // what read found; empty for the other calls
    PasswordPlace place = PasswordPlace::Nowhere;  // where it is kept now
    QString error;  // for the user, empty when all went well; never holds the password
};

// Passwords in the desktop's secret store (Secret Service or KWallet, through QtKeychain), or,
// where no store answers, in a file that only the user can read in the folder given. Every call
// answers once, through its callback, after it has returned: the store may ask the user to
// unlock it. No answer comes once the PasswordStore is gone.
class PasswordStore : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const PasswordAnswer&)>;

    explicit PasswordStore(const QString& fallbackFolder, QObject* parent = nullptr);

    // The store first, then the file; place Nowhere with no error: no password is kept.
    void read(const PasswordKey& key, Done done);
    // Into the store, and out of the file then; into the file where no store answers.
    void write(const PasswordKey& key, const QString& password, Done done);
    // From both.
    void remove(const PasswordKey& key, Done done);

    const QString& fallbackFile() const { return m_file.path(); }

private:
    void start(QKeychain::Job* job, const PasswordKey& key,
               std::function<void(QKeychain::Job&)> finished);

    PasswordFile m_file;
};

}  // namespace vorundix
