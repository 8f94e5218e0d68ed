// One overlay effect object made in the test's own process (its dialog templates and cursors
// are linked into the test program), with the host objects ShowCustomUI needs around it.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "EffectObject.h"
#include "HostImage.h"
#include "HostParameters.h"
#include "HostServices.h"
#include "PlacementEditor.h"

namespace dialog_test {

// A 720 x 480 sample frame whose colour says where it is: blue grows to the right, green
// downwards, red is 96.
inline fexhost::Ref<fexhost::HostImage> SampleFrame() {
    auto image = fexhost::MakeHost<fexhost::HostImage>(fexhost::ImageShape{720, 480, 24, true, 0});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 720; ++x) {
            uint8_t* p = image->At(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / 719);
            p[1] = static_cast<uint8_t>(y * 255 / 479);
            p[2] = 96;
        }
    return image;
}

template <class Effect, class Record>
struct EffectWindow {
    explicit EffectWindow(overlay::Language language = overlay::Language::English, bool sample = true) {
        overlay::OnModuleAttach(GetModuleHandleW(nullptr));
        raw = new Effect();
        effect = fexhost::Ref<RTFx::IEffect>::Share(raw);
        effect->Initialize();
        raw->SetLanguage(language);
        effect->DefineParameters(list.get(), factory.get());
        parameters->parameters = list->parameters;
        effect->QueryInterface(RTFx::IID_ICustomUI, ui.out());
        if (sample) callback->sample = SampleFrame();
    }
    BOOL Show() { return ui->ShowCustomUI(parameters.get(), nullptr, services.get(), callback.get()); }
    std::vector<uint8_t>& StoredBytes() { return parameters->parameters.front()->Value().bytes; }
    Record Stored() {
        Record r;
        std::memcpy(&r, StoredBytes().data(), std::min(sizeof r, StoredBytes().size()));
        return r;
    }
    void Store(const Record& r) {
        StoredBytes().assign(reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&r) + sizeof r);
    }
    overlay::PreviewSize Preview() const { return overlay::PreviewSizeAt(raw->previewScale()); }

    Effect* raw;
    fexhost::Ref<RTFx::IEffect> effect;
    fexhost::Ref<RTFx::ICustomUI> ui;
    fexhost::Ref<fexhost::HostParameterFactory> factory = fexhost::MakeHost<fexhost::HostParameterFactory>();
    fexhost::Ref<fexhost::HostParameterList> list = fexhost::MakeHost<fexhost::HostParameterList>();
    fexhost::Ref<fexhost::HostParameterSet> parameters = fexhost::MakeHost<fexhost::HostParameterSet>();
    fexhost::Ref<fexhost::HostServices> services = fexhost::MakeHost<fexhost::HostServices>();
    fexhost::Ref<fexhost::HostCustomUICallback> callback = fexhost::MakeHost<fexhost::HostCustomUICallback>();
};

}  // namespace dialog_test
