/*
 * Sets up a topic module for the PRAKTYK content and limits its tree pane to 399 pixels.
 */
#include "definitionsmodule.h"

namespace kolva {

DefinitionsModule::DefinitionsModule(AppContext &context, Shell *shell, QWidget *parent)
    : TopicModule(context, shell, QStringLiteral("PRAKTYK"), QStringLiteral("PR"), parent)
{
    setObjectName(QStringLiteral("DefinitionsModule"));
    treePane->setMaximumWidth(399);
}

} // namespace kolva
