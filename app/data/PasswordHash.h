#pragma once
// Salted PBKDF2 hashes for the company password and the service access code.
#include <QString>

// "pbkdf2-sha256$<iterations>$<salt>$<hash>" with a fresh random salt.
QString hashSecret(const QString& secret);
bool isSecretHash(const QString& stored);
// True when `typed` matches `stored`, which is a hash or (from an older database) the
// clear value itself. An empty stored value matches only an empty typed value.
bool secretMatches(const QString& typed, const QString& stored);
