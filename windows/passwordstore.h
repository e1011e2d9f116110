#pragma once

#include <QString>

namespace kolva {

// The access password's digest: a slow, salted one-way hash (Argon2id in libsodium's standard text form), with a
// new random salt every time. Empty when the hash could not be made (no memory for it).
QString passwordDigest(const QString &password);
// Whether a typed text is the password a digest was made from; exact, so case matters. An empty or damaged
// digest matches nothing.
bool passwordMatches(const QString &typed, const QString &digest);

// The machine-wide store of the digest: one INI file for all users, section "SOFTWARE/Velmor/KOLVA10". Ordinary
// users may read it but usually not write it.
class PasswordStore
{
public:
    explicit PasswordStore(const QString &path)
        : m_path(path)
    {}

    // The value's text, or fallback when the file, the section or the value is missing or cannot be read.
    QString readValue(const QString &name, const QString &fallback) const;
    // Writes the value, creating the file and its folder when missing; false when that is not possible.
    bool writeValue(const QString &name, const QString &text);

    QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace kolva
