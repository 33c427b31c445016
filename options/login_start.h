#pragma once

#include <QString>
#include <QStringList>

namespace vorundix {

// Starting at login by the XDG autostart rules: an entry of the user's own (in the user's
// autostart folder) wins over the system's entries of the same name; an entry with
// Hidden=true starts nothing.
class LoginStart {
public:
    static constexpr char kEntryName[] = "org.vorundix.Vorundix.desktop";

    LoginStart(QString userFolder, QStringList systemFolders);

    bool isEnabled() const;
    // On: the user's own entry starting `program`; off: the user's own entry with
    // Hidden=true, which also turns off the system's entry for this user. Throws "Unable to
    // write to %s" when the entry cannot be written.
    void setEnabled(bool on, const QString& program) const;

private:
    QString userEntry() const;

    QString m_userFolder;
    QStringList m_systemFolders;
};

}  // namespace vorundix
