#pragma once

#include <QString>

#include <exception>

namespace kolva {

// Raised by the database layer. The message is for the user: it never holds connection secrets. The detail, when
// there is one, is the engine's own text behind a failure the layer could not put in the user's words.
class DbError : public std::exception
{
public:
    explicit DbError(QString message, QString detail = QString())
        : m_message(std::move(message))
        , m_detail(std::move(detail))
        , m_utf8(m_message.toUtf8())
    {}
    const QString &message() const { return m_message; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_utf8;
};

} // namespace kolva
