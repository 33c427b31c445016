#pragma once

#include <QString>

namespace vorundix {

// Names one password, e.g. service "Vorundix CalDAV", account "user@host:port".
struct PasswordKey {
    QString service;
    QString account;
};

}  // namespace vorundix
