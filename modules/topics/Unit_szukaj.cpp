#include "Unit_szukaj.h"

namespace kolva {

TForm_Szukaj::TForm_Szukaj(AppContext &, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm_Szukaj"));
}

} // namespace kolva
