/*
 * Sets up the shared topic module with its two identifiers and limits Panel2 to 399 pixels.
 */
#include "Unit_prakt.h"

namespace kolva {

TForm_PRAKT::TForm_PRAKT(AppContext &context, Shell *shell, QWidget *parent)
    : TopicModule(context, shell, QStringLiteral("PRAKTYK"), QStringLiteral("PR"), parent)
{
    setObjectName(QStringLiteral("TForm_PRAKT"));
    Panel2->setMaximumWidth(399);
}

} // namespace kolva
