#pragma once

#include <QString>

// The two codes that guard actions on the device, both kept in the settings store.
//
// The operation confirm code ("Security/OperationCode", default "74") is shown to the user by the
// code dialog itself, so it is kept as plain text. The second password is stored only as a salted
// PBKDF2-SHA256 digest under "Security/SecondPassword" in the form
//   pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>
// and, while that key is absent, the digest of the default "31" applies. The second password is never
// logged, shown or handed out: callers pass the handle secondPassword() wherever a code is expected
// (PasswordDialog, checkUser), and only verify() looks behind it.
class AccessCodes
{
public:
    static QString operationCode();

    // An opaque handle that stands for the second password; not the password itself.
    static QString secondPassword();
    static bool isSecondPassword(const QString& code);

    // True when typed matches the expected code: the second password (by its handle) through its
    // digest, any other code by exact, case-sensitive comparison. Both compare in constant time.
    static bool verify(const QString& expected, const QString& typed);
    static bool verifySecondPassword(const QString& typed);

    // Stores a fresh salt and the digest of newPassword; false (and nothing stored) when it is empty.
    static bool setSecondPassword(const QString& newPassword);

    // The stored form of password with the given salt; used by setSecondPassword and the
    // torv-passwd helper.
    static QString digestRecord(const QString& password, const QByteArray& salt, int iterations);

    static constexpr int kIterations = 100000;
    // A stored record asking for more is malformed: each check would hold the code dialog for as
    // long as the count says.
    static constexpr int kMaxIterations = 1000000;
};
