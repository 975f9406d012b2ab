/*
 * Checks typed codes against the settings store and writes new second passwords to it. A caller
 * passes verify an expected code: the handle sends the typed text through PBKDF2 and a comparison
 * with the stored digest, while other text is compared directly. digestRecord builds the
 * four-field record that verifySecondPassword later splits, so the two must change together.
 */
#include "app/accesscodes.h"

#include "app/settingsmanager.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QtDebug>

namespace {
// First field of the record; a record with another scheme name is refused, so changing this text
// invalidates those already stored.
const char kScheme[] = "pbkdf2-sha256";

// Not typeable, and never compared with what the user types.
const QString& secondPasswordHandle()
{
    static const QString handle = QStringLiteral("\x01second-password\x01");
    return handle;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // The lengths of a digest and of a short code are no secret; the content is.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    // Only the common length is walked, which keeps at() in range; a length difference is already
    // held in diff and no later OR can clear it.
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// The 32 bytes asked for are the full SHA-256 length, and verifySecondPassword refuses a stored
// digest of another size.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}
} // namespace

QString AccessCodes::operationCode()
{
    return SettingsManager::instance()->value(SettingKey::OperationCode).toString();
}

QString AccessCodes::secondPassword()
{
    return secondPasswordHandle();
}

bool AccessCodes::isSecondPassword(const QString& code)
{
    return code == secondPasswordHandle();
}

bool AccessCodes::verify(const QString& expected, const QString& typed)
{
    if (isSecondPassword(expected))
        return verifySecondPassword(typed);
    return constantTimeEquals(expected.toUtf8(), typed.toUtf8());
}

bool AccessCodes::verifySecondPassword(const QString& typed)
{
    QString record = SettingsManager::instance()->value(SettingKey::SecondPassword).toString();
    if (record.isEmpty())
        record = SettingKeys::defaultValue(SettingKey::SecondPassword).toString();
    // Neither the scheme, the decimal count nor the hex fields can contain "$", so a well-formed
    // record gives exactly four parts.
    const QStringList parts = record.split(QLatin1Char('$'));
    bool ok = false;
    // The part count is tested before each at(), since a short record would otherwise index past
    // the list; the zero then fails the range check below.
    const int iterations = parts.size() == 4 ? parts.at(1).toInt(&ok) : 0;
    const QByteArray salt = parts.size() == 4 ? QByteArray::fromHex(parts.at(2).toLatin1()) : QByteArray();
    const QByteArray digest = parts.size() == 4 ? QByteArray::fromHex(parts.at(3).toLatin1()) : QByteArray();
    if (parts.size() != 4 || parts.at(0) != QLatin1String(kScheme) || !ok || iterations < 1
        || iterations > AccessCodes::kMaxIterations || salt.isEmpty() || digest.size() != 32) {
        // A broken record must not fall back to the default: nothing matches until it is set again.
        qWarning() << "The stored second password is malformed; set it again.";
        return false;
    }
    return constantTimeEquals(derive(typed, salt, iterations), digest);
}

bool AccessCodes::setSecondPassword(const QString& newPassword)
{
    if (newPassword.isEmpty())
        return false;
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    // The count is stored with the digest, so records made before a change of kIterations still
    // verify with their own count, provided it stays within kMaxIterations.
    SettingsManager::instance()->setValue(SettingKey::SecondPassword, digestRecord(newPassword, salt, kIterations));
    // Writes the change to the file now rather than at a later automatic sync.
    SettingsManager::instance()->sync();
    return true;
}

QString AccessCodes::digestRecord(const QString& password, const QByteArray& salt, int iterations)
{
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(password, salt, iterations).toHex()));
}
