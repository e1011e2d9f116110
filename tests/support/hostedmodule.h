#pragma once

#include "panelhost.h"
#include "windowenvironment.h"

#include <functional>
#include <memory>

namespace kolva::testing {

// A module window as the main window holds it: its panel in a shown window of its own and the module started; at
// the end stopped, its panel handed back, then the window and the module gone. prepare may set up the environment
// before the module is made.
template<typename Module> class HostedModule
{
public:
    explicit HostedModule(const QString &programFolder, const std::function<void(WindowEnvironment &)> &prepare = {})
        : env(programFolder)
    {
        if (prepare)
            prepare(env);
        module = std::make_unique<Module>(env.context, &env.shell);
        host = hostPanel(module->content);
        module->start();
    }

    ~HostedModule()
    {
        module->stop();
        module->content->setParent(module.get());
        host.reset();
        module.reset();
    }

    WindowEnvironment env;
    std::unique_ptr<Module> module;
    std::unique_ptr<QWidget> host;
};

} // namespace kolva::testing
