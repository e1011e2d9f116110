/*
 * Runs the shared topic module with the module name RADY and link code WR.
 */
#include "tipsmodule.h"

namespace kolva {

TipsModule::TipsModule(AppContext &context, Shell *shell, QWidget *parent)
    : TopicModule(context, shell, QStringLiteral("RADY"), QStringLiteral("WR"), parent)
{
    setObjectName(QStringLiteral("TipsModule"));
}

} // namespace kolva
