#include "passwordstore.h"

#include "inifile.h"

#include <QDir>
#include <QFileInfo>

#include <sodium.h>

namespace kolva {

namespace {

const QString kKey = QStringLiteral("SOFTWARE/Velmor/KOLVA10");

// The typed text's bytes, wiped when they go.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text)
        : m_bytes(text.toUtf8())
    {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QString passwordDigest(const QString &password)
{
    if (sodium_init() < 0)
        return QString();
    const SecretBytes secret(password);
    char digest[crypto_pwhash_STRBYTES];
    // The interactive limits keep a check well under a second on a modest machine.
    if (crypto_pwhash_str_alg(digest, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(digest);
}

bool passwordMatches(const QString &typed, const QString &digest)
{
    if (digest.isEmpty() || digest.size() >= crypto_pwhash_STRBYTES || sodium_init() < 0)
        return false;
    const QByteArray stored = digest.toLatin1();
    const SecretBytes secret(typed);
    return crypto_pwhash_str_verify(stored.constData(), secret.data(), secret.size()) == 0;
}

QString PasswordStore::readValue(const QString &name, const QString &fallback) const
{
    IniFile ini;
    if (!ini.load(m_path) || !ini.contains(kKey, name))
        return fallback;
    return ini.readString(kKey, name, fallback);
}

bool PasswordStore::writeValue(const QString &name, const QString &text)
{
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    IniFile ini;
    // An existing file that cannot be read is not overwritten: it may hold more than this value.
    if (!ini.load(m_path))
        return false;
    return ini.writeString(kKey, name, text) && ini.save(m_path);
}

} // namespace kolva
