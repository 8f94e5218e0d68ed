// Drives one effect object of a module the way the host does: registration, creation, the
// three faces, Initialize, DefineParameters, the stored record, Render and the certificate.
#pragma once

#include "HostImage.h"
#include "HostParameters.h"
#include "HostPosition.h"
#include "HostRegistry.h"
#include "HostServices.h"
#include "Module.h"

#include <memory>
#include <string>
#include <vector>

namespace fexhost {

struct Registration {
    Ref<HostRegistry> registry = MakeHost<HostRegistry>();
    Ref<HostDescriptor> descriptor = MakeHost<HostDescriptor>();
    RTFx::Code code = RTFx::kOk;
};

// Calls the module's registerEffects with a fresh registry and descriptor.
Registration RegisterModule(Module& module);

class Effect;

// The module at `path` (a Windows or Unix path) with one effect object made, initialised and
// with its parameters declared, as the host sets an effect up. False with a one-line `error`.
bool LoadReadyEffect(const std::string& path, std::shared_ptr<Module>& module, std::unique_ptr<Effect>& effect,
                     std::string& error);

class Effect {
public:
    // Null with a one-line `error` when createEffect gives nothing or the object lacks IEffect.
    static std::unique_ptr<Effect> Create(std::shared_ptr<Module> module, std::string& error);
    ~Effect();

    RTFx::Code Initialize() { return effect->Initialize(); }
    // Declares the parameters into this effect's own list and set.
    RTFx::Code DefineParameters();
    // The stored value of parameter 0 (empty when there is none).
    std::vector<uint8_t> Record() const;
    std::vector<uint8_t> DefaultRecord() const;
    // Replaces the stored value of parameter 0; false when the effect declared none.
    bool SetRecord(const std::vector<uint8_t>& bytes);
    HostParameter* Parameter() const;

    RTFx::Code Render(HostFrame& target, HostFrame* input, HostPosition& position);
    RTFx::Code ForwardInputFormat(HostFrame* input, HostFormatSink& sink, void* context = nullptr);
    // Opens the effect's settings window; FALSE when it has no custom-UI face.
    BOOL ShowCustomUI(HostPosition& position, HostServices& services, HostCustomUICallback& callback);
    // Null when the object has no certified face.
    const char* Certificate() const;

    Ref<RTFx::IEffect> effect;
    Ref<RTFx::ICustomUI> customUI;
    Ref<RTFx::ICertified> certified;
    Ref<HostParameterFactory> factory = MakeHost<HostParameterFactory>();
    Ref<HostParameterList> list = MakeHost<HostParameterList>();
    Ref<HostParameterSet> parameters = MakeHost<HostParameterSet>();

private:
    Effect() = default;
    std::shared_ptr<Module> module_;  // outlives the effect's code
};

}  // namespace fexhost
