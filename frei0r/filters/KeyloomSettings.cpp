/*
 * Turns the host's parameter values into a pixel placement, a key and playback flags, or gives the
 * reason it cannot. The table's rows and the values read by ResolveKeyloom share the KeyParam
 * indexes. The two sources do not mix: a named record supplies the settings, otherwise the
 * parameters are range-checked and converted. Both ways end in one test that part of the placement
 * falls inside the frame. Nothing is kept between calls.
 */
#include "KeyloomSettings.h"

#include "OverlayRecord.h"
#include "RecordFile.h"
#include "Settings.h"
#include "StoredPath.h"

namespace frei0r_filters {

using frei0r_plugin::Bool;
using frei0r_plugin::Colour;
using frei0r_plugin::Double;
using frei0r_plugin::kAnyNumber;
using frei0r_plugin::Text;

// Rows stand in KeyParam's order, since values are looked up by that enum; a row moved here
// without its enumerator would swap meanings silently. The edges have no real limits, so a clip
// may hang over the frame, as with left -0.25.
const frei0r_plugin::ParamSpec kKeyParams[kKeyParamCount] = {
    Double("left", 0, -kAnyNumber, kAnyNumber, "Left edge of the clip, as a fraction of the frame's width"),
    Double("top", 0, -kAnyNumber, kAnyNumber, "Top edge of the clip, as a fraction of the frame's height"),
    Double("right", 1, -kAnyNumber, kAnyNumber, "Right edge of the clip, as a fraction of the frame's width"),
    Double("bottom", 1, -kAnyNumber, kAnyNumber, "Bottom edge of the clip, as a fraction of the frame's height"),
    Colour("key", {0.0f, 1.0f, 0.0f}, "Key colour: the clip's colour that becomes transparent"),
    Double("tolerance", 0, 0, 1, "How far a colour may stray from the key and count as key, 0 to 1 for 0 to 100"),
    Double("transparency", 1, 0, 1, "How transparent keyed pixels become, 0 to 1 for 0 to 100"),
    Double("smoothing", 0, 0, 1, "Band around the key through which transparency fades, 0 to 1 for 0 to 100"),
    Bool("loop", false, "Play the clip again from its start after its end"),
    Bool("hold", false, "Hold the clip's last frame after its end"),
    Text("record", "", "Keyloom record file (560 bytes); when given, its settings are used"),
};

// On false, `out` may already be partly filled, so a caller must go by the result and not read the
// settings.
bool ResolveKeyloom(const frei0r_plugin::ParamValue* values, int frameWidth, int frameHeight, KeyloomSettings& out, std::string& why) {
    // Clears what an earlier call left, such as a record's path once parameters are used instead.
    out = KeyloomSettings{};
    const std::string recordFile = frei0r_plugin::GivenText(values[kRecord].text);
    if (!recordFile.empty()) {
        overlay::KeyloomRecord r;
        if (!ReadRecordFile(recordFile, r, why)) return false;
        out.at = RecordPlacement(r.placement, frameWidth, frameHeight);
        out.key.keySet = r.keySet != 0;
        out.key.red = r.keyRed;
        out.key.green = r.keyGreen;
        out.key.blue = r.keyBlue;
        out.key.toleranceAbove = r.toleranceAbove;
        out.key.toleranceBelow = r.toleranceBelow;
        out.key.transparency = r.transparency;
        out.key.smoothing = r.smoothing;
        out.loop = r.loop != 0;
        out.hold = r.hold != 0;
        // As the Windows module: a record of no known movie reader opens no clip.
        if (overlay::IsMovieReader(r.kind)) out.recordPath = Utf8Path(overlay::PathText(r.path));
        // Set even when the reader is unknown and recordPath stays empty.
        out.recordFolder = FolderOf(recordFile);
    } else {
        if (!frei0r_plugin::InRange(kKeyParams, values, kLeft, kRecord, why)) return false;
        if (!PlacementOf(values[kLeft].number, values[kTop].number, values[kRight].number, values[kBottom].number,
                         frameWidth, frameHeight, out.at, why))
            return false;
        // The parameters have no way to say "no key", while a record can through its own keySet.
        out.key.keySet = true;
        if (!ColourBytes(values[kKey].colour, out.key.red, out.key.green, out.key.blue)) {
            why = "the key colour's channels must lie in 0..1";
            return false;
        }
        // Held in a local because the one percentage goes to two fields below.
        int tolerance = 0;
        if (!PercentOf(values[kTolerance].number, tolerance) ||
            !PercentOf(values[kTransparency].number, out.key.transparency) ||
            !PercentOf(values[kSmoothing].number, out.key.smoothing)) {
            why = "tolerance, transparency and smoothing must lie in 0..1";
            return false;
        }
        // One tolerance either side of the key, as the Windows settings window stores it.
        out.key.toleranceAbove = out.key.toleranceBelow = tolerance;
        // The switches arrive as numbers: 0.5 counts as on, 0.49 as off.
        out.loop = values[kLoop].number >= 0.5;
        out.hold = values[kHold].number >= 0.5;
    }
    // Edges of 1.2 and 1.5 pass the range check yet lie wholly right of the frame, so this is
    // tested on the pixels, for either source.
    if (overlay::VisiblePart(out.at, frameWidth, frameHeight).Empty()) {
        why = out.at.Empty() ? "the record's placement is empty" : "the placement lies outside the frame";
        return false;
    }
    return true;
}

}  // namespace frei0r_filters
