#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace kolva {

struct AppContext;
struct ProgramWindows;

// The optional access password: the question at start-up and the actions that set, change and remove it. The store
// keeps a salted digest of the password, never the password itself; only the actions that fit what is stored show.
class PasswordActions : public QObject
{
    Q_OBJECT
public:
    PasswordActions(AppContext &context, ProgramWindows *windows, QAction *setAction, QAction *changeAction,
                    QAction *removeAction, QObject *parent = nullptr);

    // True when no password is set or the right one was entered.
    bool checkAccessPassword();
    // Whether a password guards the start.
    bool hasAccessPassword() const { return !storedDigest().isEmpty(); }
    void setPassword();
    void changePassword();
    void removePassword();

private:
    QString storedDigest() const;
    // Shows the dialog in a mode over the stored digest; on OK, typed (when given) gets what was typed.
    bool askPassword(const QString &mode, const QString &stored, QString *typed);
    // Stores a new password's digest; false, after telling the user, when it cannot be stored.
    bool storeNewPassword(const QString &password);
    bool writeStoredValue(const QString &value);
    void showActionsFor(const QString &storedValue);

    AppContext &m_context;
    ProgramWindows *m_windows; // the password dialog among them, made after the main window
    QAction *m_setAction;
    QAction *m_changeAction;
    QAction *m_removeAction;
};

} // namespace kolva
