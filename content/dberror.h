#pragma once

#include <QString>

#include <exception>

namespace kolva {

// Raised by the database layer. The message is for the user: it never holds connection secrets.
class DbError : public std::exception
{
public:
    explicit DbError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace kolva
