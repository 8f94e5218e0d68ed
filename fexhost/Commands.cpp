/*
 * Runs one fexhost command line and turns its outcome into an exit code. RunFexhost splits
 * --opt=value arguments, finds the verb in a table, takes out the flags it handles itself and
 * calls the verb's function with the rest. Info, Record and Ui look at their arguments before
 * LoadEffect runs any module code. Record and Ui first collect option values in locals, so a step
 * such as reading --from comes before --set wherever the two stand. Results go to stdout and
 * errors to stderr.
 */
#include "Commands.h"

#include <OverlayRecord.h>

#include "CommandLine.h"
#include "CommandSupport.h"
#include "FrameSource.h"
#include "HostPath.h"
#include "ImageFile.h"
#include "MessageBoxAnswerer.h"
#include "RecordFields.h"

#include <algorithm>
#include <cstdio>
#include <io.h>

namespace fexhost {

namespace {

// The usage texts have no heading of their own: Usage joins them all under one "usage:" line, and
// --help after a verb prints that verb's text followed by kCommonUsage.
const char* const kInfoUsage =
    "  fexhost info MODULE [--interactive]\n"
    "      prints name:, category:, version:, effect-id:, certificate:, parameter: and\n"
    "      record-size: lines\n";
const char* const kRenderUsage =
    "  fexhost render MODULE [--record FILE] [--save-record FILE]\n"
    "          [--input colour:RRGGBB|pattern|FILE.bmp|FILE.tga] [--size WxH] [--bits 24|32]\n"
    "          [--top-down] [--frames A[-B]] [--field -1|0|1|2] [--rate NUM/DEN]\n"
    "          [--duration N] [--warmup N] [--interactive] (--out PATTERN | --bench)\n"
    "      renders frames A..B (default 0) into BMP or Targa files by PATTERN's extension;\n"
    "      %04d in PATTERN is the frame number; a PATTERN ending in .avi writes all frames\n"
    "      into one uncompressed AVI file at the --rate (OpenDML past 1 GiB); --out - writes\n"
    "      that AVI to standard output (bin/fexhost pipes it into ffmpeg for .mp4, .mkv and\n"
    "      .mov). A show rendered into an AVI without --frames is rendered whole. Every file\n"
    "      is written under a temporary name and renamed when whole; the last line says\n"
    "      what was written. Without --record the record is the\n"
    "      module's default value; a show file (.pgx) is padded to the show record's size;\n"
    "      --save-record writes the record after rendering.\n"
    "      Defaults: --input pattern --size 720x480 --bits 24, bottom-up, --rate 30000/1001,\n"
    "      --field -1, --duration the number of frames up to B. A picture input sets the size.\n"
    "      --bench renders in memory, frames 0-109 unless given; the first --warmup frames\n"
    "      (default 10) are not timed; it prints frames:, size:, median-ms:, mean-ms:, min-ms:\n"
    "      and fps: (1000 / median-ms) lines, timing the effect's Render calls alone; then\n"
    "      the steady state of the last N of the 2N frames rendered (the time of 2N frames\n"
    "      minus that of the first N, set-up excluded): steady-frames: N, steady-ms: (mean),\n"
    "      steady-fps:, copy-calls: and copy-ms: (the host's CopyTo inside those frames, per\n"
    "      frame) and own-ms: (steady-ms - copy-ms, the effect's own work).\n";
const char* const kRecordUsage =
    "  fexhost record MODULE [--from FILE] [--set NAME=VALUE]... [--interactive]\n"
    "          (--out FILE | --print)\n"
    "      creates (from the module's default), edits or prints a Plateon (532 bytes) or\n"
    "      Keyloom (560 bytes) record. Fields: path (text), placement (L,T,R,B), opacity\n"
    "      (Plateon); kind, key (R,G,B; also sets the key-set byte), transparency,\n"
    "      tolerance (both tolerance fields), smoothing, loop, hold (0/1) (Keyloom).\n";
// The three escapes near the end are the UTF-8 bytes of an em dash, the same as Ui prints. The
// space after \x94 matters: a hex escape would take in a hex digit that followed it directly.
const char* const kUiUsage =
    "  fexhost ui MODULE --record FILE [--sample FILE.bmp|FILE.tga|none] [--rate NUM/DEN]\n"
    "         [--duration FRAMES]\n"
    "      opens the effect's settings window (ShowCustomUI) over the record in FILE (the\n"
    "      module's default when FILE does not exist yet; a show file .pgx is padded to the\n"
    "      show record's 4096 bytes) with a sample frame: the picture, the 720x480 test\n"
    "      pattern when not given, or none; the position has the rate (default 30000/1001)\n"
    "      and the effect lasts FRAMES (default 300). Prints result: ok or result: cancel;\n"
    "      on OK the record is written back to FILE. Panoglide's show editor applies with\n"
    "      Apply Moves and Close and when its main window is closed (without asking): the\n"
    "      line then says 'result: ok \xE2\x80\x94 the show is in FILE', the file to render.\n";
const char* const kCommonUsage =
    "A message box a module opens during info, render or record is answered with its default\n"
    "button and printed on stderr as 'Title: text'; --interactive leaves it to a person.\n"
    "Options take their value as --opt VALUE or --opt=VALUE. Paths may be Windows or Unix\n"
    "paths. A MODULE given by file name alone that is not in the current folder is taken\n"
    "from the modules folder beside fexhost.exe (Plateon.fex, Keyloom.fex, Panoglide.fex).\n"
    "Exit codes: 0 done, 1 failed, 2 bad command line, 130 interrupted.\n";

}  // namespace

// FEXHOST_VERSION has to be a string literal macro, since it is joined to its neighbours by
// literal concatenation.
const char* const kVersion = "fexhost " FEXHOST_VERSION "\n";

std::string Usage() {
    return std::string("usage:\n") + kInfoUsage + kRenderUsage + kRecordUsage + kUiUsage + kCommonUsage;
}

namespace {

// Text on one line: control characters shown as escapes.
std::string OneLine(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Without the unsigned type, bytes from 0x80 up would be negative where char is signed and
        // would be escaped as control characters; this way UTF-8 text passes unchanged.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20) {
            char e[8];
            std::snprintf(e, sizeof e, "\\x%02X", c);
            out += e;
        } else
            out += char(c);
    }
    return out;
}

int Info(const std::vector<std::wstring>& args) {
    if (args.size() != 2) return Fail(2, "info takes exactly one MODULE");
    Loaded l;
    if (int rc = LoadEffect(args[1], l)) return rc;
    const HostDescriptor& d = *l.registration.descriptor.get();
    std::printf("name: %s\n", Utf8(d.name).c_str());
    std::printf("category: %s\n", Utf8(d.category).c_str());
    std::printf("version: %s\n", Utf8(d.version).c_str());
    // An effect id that was not set prints as bare braces, and a null certificate below as an
    // empty value, so both lines are present for a reader of the output.
    std::printf("effect-id: {%s}\n", d.effectIdSet ? GuidText(d.effectId).c_str() : "");
    const char* certificate = l.effect->Certificate();
    std::printf("certificate: %s\n", certificate ? OneLine(certificate).c_str() : "");
    for (const auto& p : l.effect->parameters->parameters) std::printf("parameter: %s\n", Utf8(p->name).c_str());
    std::printf("record-size: %u\n", unsigned(l.effect->Record().size()));
    return 0;
}

int Record(const std::vector<std::wstring>& args) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "record needs a MODULE");
    std::wstring from, out;
    bool print = false;
    // The --set texts wait here until the module is loaded and --from is read, because a field can
    // be set only in a record whose contents are in place.
    std::vector<std::wstring> sets;
    const std::vector<Option> options = {
        {L"--from", true,
         [&](const std::wstring& v) {
             from = v;
             return std::string();
         }},
        {L"--out", true,
         [&](const std::wstring& v) {
             out = v;
             return std::string();
         }},
        {L"--set", true,
         [&](const std::wstring& v) {
             sets.push_back(v);
             return std::string();
         }},
        {L"--print", false,
         [&](const std::wstring&) {
             print = true;
             return std::string();
         }},
    };
    const std::string optionError = ApplyOptions(args, 2, options, "record");
    if (!optionError.empty()) return Fail(2, optionError);
    if (out.empty() && !print) return Fail(2, "record needs --out FILE or --print");
    Loaded l;
    if (int rc = LoadEffect(args[1], l)) return rc;
    std::vector<uint8_t> record = l.effect->Record();
    RecordKind kind;
    std::string error;
    // The record's kind is told from its size alone; a size that RecordKindOfSize does not accept
    // ends the command with exit code 2.
    if (!RecordKindOfSize(record.size(), kind, error)) return Fail(2, error);
    // The size is passed by value before ReadRecordFile refills the same vector, so the file is
    // measured against the module's default record.
    if (!from.empty())
        if (int rc = ReadRecordFile(from, record.size(), record)) return rc;
    // Both flags are settled over the whole list first, so an explicit --set kind=... is kept
    // whether it comes before or after --set path=...; without one, a new path in a Keyloom record
    // changes the kind too.
    bool pathSet = false, kindSet = false;
    for (const std::wstring& s : sets) {
        const size_t eq = s.find(L'=');
        // The split is at the first '=', so path=a=b sets path to a=b. An empty value is passed on
        // to SetRecordField, but an empty name is refused.
        if (eq == std::wstring::npos || eq == 0) return Fail(2, "--set needs NAME=VALUE, not '" + Utf8(s) + "'");
        const std::string name = Utf8(s.substr(0, eq));
        if (!SetRecordField(record, name, s.substr(eq + 1), error)) return Fail(2, error);
        pathSet = pathSet || name == "path";
        kindSet = kindSet || name == "kind";
    }
    // Choosing a file in Keyloom's settings window opens it with the media graph reader.
    if (kind == RecordKind::Keyloom && pathSet && !kindSet &&
        !SetRecordField(record, "kind", std::to_wstring(overlay::kMediaGraphReader), error))
        return Fail(2, error);
    if (!out.empty() && !WriteFileBytes(out, record, error)) return Fail(1, error);
    if (print) std::fputs(PrintRecord(record).c_str(), stdout);
    return 0;
}

int Ui(const std::vector<std::wstring>& args) {
    if (args.size() < 2 || args[1].compare(0, 2, L"--") == 0) return Fail(2, "ui needs a MODULE");
    std::wstring recordFile, sample;
    auto position = MakeHost<HostPosition>();
    int64_t duration = 300;
    const std::vector<Option> options = {
        {L"--record", true,
         [&](const std::wstring& v) {
             recordFile = v;
             return std::string();
         }},
        {L"--sample", true,
         [&](const std::wstring& v) {
             sample = v;
             return std::string();
         }},
        {L"--rate", true,
         [&](const std::wstring& v) {
             if (!ParseRate(v, position->rateNumerator, position->rateDenominator))
                 return "bad rate '" + Utf8(v) + "' (NUM/DEN)";
             return std::string();
         }},
        {L"--duration", true,
         [&](const std::wstring& v) {
             if (!ParseInteger(v, 1, 100000000, duration)) return "bad duration '" + Utf8(v) + "' (frames, 1 or more)";
             return std::string();
         }},
    };
    const std::string optionError = ApplyOptions(args, 2, options, "ui");
    if (!optionError.empty()) return Fail(2, optionError);
    if (recordFile.empty()) return Fail(2, "ui needs --record FILE");
    Loaded l;
    if (int rc = LoadEffect(args[1], l)) return rc;
    if (!l.effect->customUI) return Fail(1, "the effect has no custom user interface");
    const std::wstring recordPath = WindowsPath(recordFile);
    // A missing file is no error: the effect keeps its default record, and the file is written on
    // OK.
    if (GetFileAttributesW(recordPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::vector<uint8_t> record;
        if (int rc = ReadRecordFile(recordPath, l.effect->Record().size(), record)) return rc;
        l.effect->SetRecord(record);
    }

    auto services = MakeHost<HostServices>();
    auto callback = MakeHost<HostCustomUICallback>();
    std::string error;
    if (sample.empty()) {
        callback->sample = MakeHost<HostImage>(ImageShape{720, 480, 24, true, 0});
        DrawTestPattern(callback->sample.get());
    } else if (sample != L"none") {
        Picture picture;
        if (!ReadPictureFile(WindowsPath(sample), picture, error)) return Fail(1, error);
        callback->sample = MakeHost<HostImage>(ImageShape{picture.width, picture.height, 24, true, 0});
        PutPicture(callback->sample.get(), picture);
    }
    // The duration is converted once all options are read, since --rate may come after --duration:
    // 300 frames at 30000/1001 last 10.01 seconds.
    l.effect->parameters->duration = FramesDuration(duration, position->rateNumerator, position->rateDenominator);
    const BOOL ok =
        l.effect->customUI->ShowCustomUI(l.effect->parameters.get(), position.get(), services.get(), callback.get());
    // The record is read back from the effect and saved on OK only. After a cancel this code
    // leaves the file alone and still returns 0, so a script has to read the result line to tell
    // the two apart.
    if (ok && !WriteFileBytes(recordPath, l.effect->Record(), error)) return Fail(1, error);
    // A show editor writes two files a user may render: name the one this run wrote.
    if (ok && l.effect->Record().size() == kShowRecordSize)
        std::printf("result: ok \xE2\x80\x94 the show is in %s\n", Utf8(recordFile).c_str());
    else
        std::printf("result: %s\n", ok ? "ok" : "cancel");
    return 0;
}

}  // namespace

namespace {

// --opt=value is --opt value.
std::vector<std::wstring> SplitOptionValues(const std::vector<std::wstring>& args) {
    std::vector<std::wstring> out;
    for (const std::wstring& a : args) {
        // Only the first '=' of an argument that starts with -- splits it: --set=path=a.avi
        // becomes --set and path=a.avi, while a separate path=a.avi stays whole. The eq > 2 test
        // keeps --=x in one piece, as it names no option.
        const size_t eq = a.find(L'=');
        if (a.compare(0, 2, L"--") == 0 && eq != std::wstring::npos && eq > 2) {
            out.push_back(a.substr(0, eq));
            out.push_back(a.substr(eq + 1));
        } else {
            out.push_back(a);
        }
    }
    return out;
}

// "Panoglide" for .../Panoglide.fex: the name a module's untitled message boxes go under.
std::wstring ModuleName(const std::vector<std::wstring>& args) {
    if (args.size() < 2) return L"fexhost";
    std::wstring name = args[1];
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name = name.substr(slash + 1);
    // Only the last extension goes, so a.b.fex gives a.b, and a name whose only dot comes first,
    // such as .fex, is kept instead of becoming empty.
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

// Erases the first match after the verb and returns whether there was one. args must not be empty,
// since the search starts at args.begin() + 1.
bool Remove(std::vector<std::wstring>& args, const wchar_t* flag) {
    const auto at = std::find(args.begin() + 1, args.end(), flag);
    if (at == args.end()) return false;
    args.erase(at);
    return true;
}

}  // namespace

int RunFexhost(const std::vector<std::wstring>& given) {
    // A bare call counts as a bad command line, so the usage goes to stderr with code 2, whereas
    // --help prints it to stdout with code 0.
    if (given.empty()) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    std::vector<std::wstring> args = SplitOptionValues(given);
    // This reference stays valid while Remove erases flags, because a vector's erase affects only
    // elements from the erased place on and Remove starts its search at index 1.
    const std::wstring& command = args[0];
    struct Verb {
        const wchar_t* name;
        int (*run)(const std::vector<std::wstring>&);
        const char* usage;
        bool answersBoxes;
    };
    // The last field says whether message boxes are answered for the verb. It is false for ui, so
    // there --interactive is not taken out and reaches Ui, whose option table does not have it.
    static const Verb verbs[] = {{L"info", Info, kInfoUsage, true},
                                 {L"render", Render, kRenderUsage, true},
                                 {L"record", Record, kRecordUsage, true},
                                 {L"ui", Ui, kUiUsage, false}};
    if (command == L"--help" || command == L"-h" || command == L"help") {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (command == L"--version") {
        std::fputs(kVersion, stdout);
        return 0;
    }
    const Verb* verb = nullptr;
    for (const Verb& v : verbs)
        if (command == v.name) verb = &v;
    if (verb == nullptr) return Fail(2, "unknown command " + Utf8(command) + " (info, render, record, ui; --help)");
    // A verb's help is printed before its function runs, so it works without a MODULE.
    if (Remove(args, L"--help") || Remove(args, L"-h")) {
        std::printf("usage:\n%s%s", verb->usage, kCommonUsage);
        return 0;
    }
    int rc;
    {
        // The flag has to go before ModuleName and the verb run: in "info --interactive X.fex" it
        // stands at index 1, where both expect the module.
        const bool interactive = verb->answersBoxes && Remove(args, L"--interactive");
        std::unique_ptr<MessageBoxAnswerer> answerer;
        if (verb->answersBoxes && !interactive) answerer.reset(new MessageBoxAnswerer(ModuleName(args)));
        rc = verb->run(args);
    }
    // By now the verb's locals are gone and the block above has destroyed the answerer, so
    // SweepReleased runs after the releases they caused.
    SweepReleased();
    return rc;
}

}  // namespace fexhost
