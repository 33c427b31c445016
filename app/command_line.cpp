#include "app/command_line.h"

#include <QTextStream>

#include "vorundix_version.h"

namespace vorundix {

namespace {

const char kUsage[] =
    "Usage: vorundix [OPTION]\n"
    "Events reminder that stays in the notification area.\n"
    "Without an option, starts the reminder (one copy per user).\n"
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n";

}  // namespace

bool isCommand(const QStringList& arguments)
{
    return arguments.size() > 1 && arguments.at(1).startsWith(QLatin1String("--"));
}

int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    const QString option = arguments.value(1);
    if (arguments.size() == 2 && option == QLatin1String("--help")) {
        out << kUsage;
        return kExitOk;
    }
    if (arguments.size() == 2 && option == QLatin1String("--version")) {
        out << "vorundix " << kVersion << "\n";
        return kExitOk;
    }
    if (arguments.size() > 2 && (option == QLatin1String("--help") || option == QLatin1String("--version")))
        err << "vorundix: " << option << " takes no arguments\n";
    else
        err << "vorundix: unknown option '" << option << "'\n";
    err << "Try 'vorundix --help'.\n";
    return kExitUsage;
}

}  // namespace vorundix
