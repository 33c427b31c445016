#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

#include "sync/keychain/password_key.h"

namespace vorundix {

inline constexpr char kPasswordFileName[] = "passwords.json";

// The passwords kept where no secret store answers: one file in the folder given, that only the
// user can read (0600, the folder made 0700 when missing). A file that others could read is not
// trusted for reading; the next write makes it the user's alone again.
class PasswordFile {
public:
    explicit PasswordFile(const QString& folder);

    const QString& path() const { return m_path; }

    struct Found {
        std::optional<QString> password;
        QString error;  // for the user: the file could not be used
    };
    Found find(const PasswordKey& key) const;

    // Each answers an error for the user, empty when done; neither ever holds the password.
    QString put(const PasswordKey& key, const QString& password);
    QString take(const PasswordKey& key);  // nothing to do where the key is not kept

private:
    struct Loaded {
        QJsonArray entries;
        QString error;
        bool damaged = false;  // unreadable as passwords: a write may replace it
        bool exposed = false;  // others may read it: refused for reading
    };
    Loaded load() const;
    QString save(const QJsonArray& entries) const;
    bool makeFolder() const;

    QString m_folder;
    QString m_path;
};

}  // namespace vorundix
