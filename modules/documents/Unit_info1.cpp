/*
 * Constructs the hint window and sets its object name.
 */
#include "Unit_info1.h"

namespace kolva {

TForm_Info1::TForm_Info1(AppContext &, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm_Info1"));
}

} // namespace kolva
