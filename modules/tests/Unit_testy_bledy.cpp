/*
 * Sets up a bare top-level window that stays above other windows.
 */
#include "Unit_testy_bledy.h"

namespace kolva {

TForm_TESTY_Bledy::TForm_TESTY_Bledy(AppContext &, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm_TESTY_Bledy"));
}

} // namespace kolva
