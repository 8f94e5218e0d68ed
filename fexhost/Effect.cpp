/*
 * Drives one effect object through its module. LoadReadyEffect loads the module, creates the
 * effect, then calls Initialize and DefineParameters. DefineParameters lets the effect fill the
 * list and shares those entries with the set, which Render and ShowCustomUI hand back to the
 * effect, so bytes stored by SetRecord are there for the next render. Until the set has an entry,
 * the record getters return empty bytes and SetRecord returns false.
 */
#include "Effect.h"

#include "HostPath.h"

namespace fexhost {

Registration RegisterModule(Module& module) {
    Registration r;
    r.code = module.registerEffects(r.registry.get(), r.descriptor.get());
    return r;
}

std::unique_ptr<Effect> Effect::Create(std::shared_ptr<Module> module, std::string& error) {
    RTFx::IEffect* raw = module->createEffect(nullptr);
    if (raw == nullptr) {
        error = "the module's createEffect gave no effect object";
        return nullptr;
    }
    std::unique_ptr<Effect> e(new Effect);
    e->module_ = std::move(module);
    // A new effect has count 0; the host's first reference is its own.
    Ref<RTFx::IEffect> first = Ref<RTFx::IEffect>::Share(raw);
    // The second test catches an object that reports success but leaves the slot null.
    if (first->QueryInterface(RTFx::IID_IEffect, e->effect.out()) != RTFx::kOk || !e->effect) {
        error = "the effect object does not answer the IEffect interface";
        return nullptr;
    }
    // These two faces are optional, so the codes are ignored: out() clears the slot first, and an
    // empty Ref later means the face is absent.
    first->QueryInterface(RTFx::IID_ICustomUI, e->customUI.out());
    first->QueryInterface(RTFx::IID_ICertified, e->certified.out());
    return e;
}

bool LoadReadyEffect(const std::string& path, std::shared_ptr<Module>& module, std::unique_ptr<Effect>& effect,
                     std::string& error) {
    module = Module::Load(WindowsPath(Widen(path)), error);
    if (!module) return false;
    effect = Effect::Create(module, error);
    if (!effect) return false;
    effect->Initialize();
    effect->DefineParameters();
    return true;
}

// module_ is declared last, so without these resets it would be destroyed before the other
// members, and their Release calls could run code of an unloaded module.
Effect::~Effect() {
    // Release the effect's references before the module can go.
    customUI.reset();
    certified.reset();
    effect.reset();
    parameters.reset();
    list.reset();
}

RTFx::Code Effect::DefineParameters() {
    const RTFx::Code code = effect->DefineParameters(list.get(), factory.get());
    // This copies references, so list and set point at the same HostParameter objects.
    parameters->parameters = list->parameters;
    return code;
}

HostParameter* Effect::Parameter() const {
    return parameters->parameters.empty() ? nullptr : parameters->parameters.front().get();
}

std::vector<uint8_t> Effect::Record() const {
    HostParameter* p = Parameter();
    return p ? p->Value().bytes : std::vector<uint8_t>{};
}

std::vector<uint8_t> Effect::DefaultRecord() const {
    HostParameter* p = Parameter();
    return p ? p->DefaultValue().bytes : std::vector<uint8_t>{};
}

bool Effect::SetRecord(const std::vector<uint8_t>& bytes) {
    HostParameter* p = Parameter();
    if (p == nullptr) return false;
    p->Value().bytes = bytes;
    return true;
}

RTFx::Code Effect::Render(HostFrame& target, HostFrame* input, HostPosition& position) {
    HostFrameList inputs;
    // Without an input the frame list is empty, with first equal to last.
    if (input) inputs.frames.push_back(input);
    return effect->Render(&target, inputs.Get(), parameters.get(), &position, 0);
}

RTFx::Code Effect::ForwardInputFormat(HostFrame* input, HostFormatSink& sink, void* context) {
    HostFrameList inputs;
    if (input) inputs.frames.push_back(input);
    return effect->ForwardInputFormat(context, inputs.Get(), 0, 0, &sink);
}

BOOL Effect::ShowCustomUI(HostPosition& position, HostServices& services, HostCustomUICallback& callback) {
    if (!customUI) return FALSE;
    return customUI->ShowCustomUI(parameters.get(), &position, &services, &callback);
}

const char* Effect::Certificate() const { return certified ? certified->GetCertificate() : nullptr; }

}  // namespace fexhost
