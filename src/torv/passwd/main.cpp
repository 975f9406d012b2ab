// torv-passwd: sets the second password in the config.ini beside this executable (the same file the
// program uses when both sit in one folder). It reads the new password twice from standard input,
// without echo on a terminal, and stores only its salted digest.

#include "app/accesscodes.h"
#include "app/settingsmanager.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {
QString readSecretLine(const char* prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
#ifdef Q_OS_UNIX
    termios saved {};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    QByteArray bytes;
    for (int c = std::getc(stdin); c != EOF && c != '\n'; c = std::getc(stdin))
        bytes.append(char(c));
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    const QString line = QString::fromLocal8Bit(bytes);
#ifdef Q_OS_UNIX
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#endif
    return line;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString first = readSecretLine("New second password: ");
    const QString second = readSecretLine("Repeat it: ");
    if (first.isEmpty()) {
        std::fputs("The password must not be empty; nothing changed.\n", stderr);
        return 1;
    }
    if (first != second) {
        std::fputs("The two entries differ; nothing changed.\n", stderr);
        return 1;
    }
    if (!AccessCodes::setSecondPassword(first)) {
        std::fputs("Could not store the password; nothing changed.\n", stderr);
        return 1;
    }
    std::fprintf(stderr, "Second password stored in %s\n", qPrintable(SettingsManager::instance()->fileName()));
    return 0;
}
