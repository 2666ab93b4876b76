/*
 * Hashes secrets with PBKDF2-SHA256, using 20000 iterations, a 16-byte random salt and a 32-byte
 * key, stored as "prefix$iterations$salt$key" with Base64 fields. Verification reads the iteration
 * count and salt back from the stored text. Stored values not in that form are compared as clear
 * text.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr int kIterations = 20000;
constexpr int kKeyLength = 32;
const QString kPrefix = "pbkdf2-sha256";

QByteArray derive(const QString& secret, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, iterations,
                                              kKeyLength);
}
}

QString hashSecret(const QString& secret)
{
    QByteArray salt(16, Qt::Uninitialized);
    // The 16 salt bytes are filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QString("%1$%2$%3$%4")
        .arg(kPrefix)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(secret, salt, kIterations).toBase64()));
}

// Base64 never contains '$', so a stored hash has exactly three separators.
bool isSecretHash(const QString& stored) { return stored.startsWith(kPrefix + '$') && stored.count('$') == 3; }

bool secretMatches(const QString& typed, const QString& stored)
{
    if (!isSecretHash(stored))
        return typed == stored;
    const QStringList parts = stored.split('$');
    bool ok = false;
    // A count that is not a positive integer makes every comparison fail instead of deriving with
    // it.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(typed, salt, iterations);
    // Constant-time comparison.
    if (actual.size() != expected.size())
        return false;
    unsigned char diff = 0;
    // Every byte is combined into `diff`, so the loop runs to the end wherever the first
    // difference lies.
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}
