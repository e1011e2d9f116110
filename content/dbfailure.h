#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

namespace kolva {

// The failures of the database layer that a user can act on, told apart from the engine's own texts, which say
// nothing useful to a reader ("Error reading data from the connection", "invalid database handle").
enum class DbFailure
{
    Other,             // anything else: the engine's text is shown as it is
    LoginRejected,     // the server refused the user name or the password
    ServerUnreachable, // no server answers at the address (stopped, wrong port, unknown host)
    ConnectionLost     // the connection of an open database broke: the server stopped or went away
};

enum class DbStage
{
    Opening,  // attaching to the database
    InSession // any call on an open connection
};

// The error codes (the isc_arg_gds entries) of a Firebird status vector, in order.
QVector<qint64> errorCodes(const intptr_t *status);

// Which of the failures above a status stands for: the whole chain of codes counts, as the client library puts the
// cause (a refused connection, a failed read) under a general code.
DbFailure classifyDbFailure(const QVector<qint64> &codes, DbStage stage);

// The message for the user, in Polish; server names the server (a host, a host/port) or is empty for a local file.
// Empty for DbFailure::Other. Never holds the password: none of its inputs do.
QString dbFailureMessage(DbFailure failure, const QString &server);

// The server part of a database location ("host/port" of "host/port:path", "host:port" of "inet://host:port/path");
// empty for a local file.
QString serverOfLocation(const QString &location);

} // namespace kolva
