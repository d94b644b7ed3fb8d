// The record file of a run, read by tests of whole programs.
#include "pc/recorder.h"

#include <cstdio>

namespace pc {

// Writes what a run did as lines of tab-separated fields and reads single fields back.
// write_records builds the whole text in memory, escaping free text so that a tab or line break
// inside a field cannot split a record, and then appends it to the file. record_unescape reverses
// record_escape on one field, so a line must be split at its tabs first.
std::string record_escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string record_unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

namespace {

void line(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
        if (!first) out += '\t';
        out += record_escape(f);
        first = false;
    }
    out += '\n';
}

} // namespace

bool write_records(const Recorder& rec, const std::string& path) {
    std::string out;
    line(out, {"run", rec.program});
    for (const ProcessEvent& p : rec.processes) {
        out += p.overlay ? "exec" : "spawn";
        for (const std::string& f : {p.program, p.resolved, std::to_string(p.result)})
            out += '\t' + record_escape(f);
        for (const std::string& a : p.args) out += '\t' + record_escape(a);
        out += '\n';
    }
    for (const SoundEvent& s : rec.sound)
        line(out, {"sound", std::to_string(s.hz), std::to_string(s.duration_ms)});
    if (!rec.printer.empty()) line(out, {"printer", rec.printer});
    if (!rec.console.empty()) line(out, {"console", rec.console});
    for (const InputEvent& e : rec.inputs)
        line(out, {"input", std::to_string(e.line), std::to_string(e.us)});
    for (const std::string& s : rec.screenshots) line(out, {"shot", s});
    for (int code : rec.exits) line(out, {"exit", std::to_string(code)});
    out += "end\n";
    // Appends, so several runs can share one file, each closing with its "end" line.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first in the condition, so the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

} // namespace pc
