#include "Unit_haslo.h"

#include "appcontext.h"

namespace kolva {

TForm_Haslo::TForm_Haslo(AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("TForm_Haslo"));
    setWindowTitle(tr("Hasło"));
}

bool TForm_Haslo::CheckAccessPassword()
{
    return true;
}

} // namespace kolva
