#pragma once

#include <QDialog>

namespace kolva {

struct AppContext;

// The optional start-up password. Until a password can be set, start-up is always granted.
class TForm_Haslo : public QDialog
{
    Q_OBJECT
public:
    TForm_Haslo(AppContext &context, QWidget *parent = nullptr);

    // True when no password is set or the right one was entered.
    virtual bool CheckAccessPassword();

private:
    AppContext &m_context;
};

} // namespace kolva
