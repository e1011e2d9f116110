/*
 * Builds a TopicModule from the strings RADY and WR and names the widget.
 */
#include "Unit_rady.h"

namespace kolva {

TForm_RADY::TForm_RADY(AppContext &context, Shell *shell, QWidget *parent)
    : TopicModule(context, shell, QStringLiteral("RADY"), QStringLiteral("WR"), parent)
{
    setObjectName(QStringLiteral("TForm_RADY"));
}

} // namespace kolva
