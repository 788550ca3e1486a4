/*
 * Builds two texts from one list of options: a manual page in roff and a completion script for
 * bash. Both go through the list in its given order and put an option's names together with
 * Joined; the page also escapes them with Roff, while the script takes them as they are. The text
 * around the options is fixed. Nothing is printed here: the two functions return the whole text to
 * their caller.
 */
#include "Documentation.h"

namespace {

// The page around its options.
constexpr const char* ManualDate = "2026-12-17";  // of the page's last change
// Stops just before the options, whose heading ManualPage adds. In a raw string the backslashes
// reach roff as they stand. A line that begins with a dot is a request to roff, so the line of
// three dots needs the \& before them.
constexpr const char* ManualStart = R"roff(.SH NAME
tirvane-cli \- extract the frames of BAM animation files as bitmaps or PNG files
.SH SYNOPSIS
.B tirvane-cli
.RI [ OPTIONS ]
.IR INPUT ...
.SH DESCRIPTION
Writes every frame of each animation file as a picture named by its number,
.IR 1.bmp ,
.IR 2.bmp ,
\&...
An
.I INPUT
is an animation file or a folder, which stands for the files in it and its
subfolders whose names end in
.I .bam
in any case; links to folders are not followed. An entry so named that is no
regular file, such as a broken link or a pipe, is not opened but gets a failure
line.
.PP
One file that is not a folder is written straight into the output directory.
Otherwise every file gets a folder of its own there: a file named on the command
line its name without the extension, a file found in a folder its path in that
folder without the extension. Two files that would share a folder, also with
the case of their names folded, stop the command before anything is written.
A file whose folder would be empty,
.B .
or
.B ..
(such as
.BR ...bam )
is not extracted: its failure line says that its name cannot be a folder name.
On Windows so is a file whose folder Windows would refuse or rename: a device
name such as CON or COM1, a name ending in a dot or a space, or one with any of
.B <>:\(dq|?*\e
or a control character.
.PP
Each file is a run of its own: a file that fails gets one line on standard
error, its path and the message, and the others are still extracted. With
several files the last line on standard output is a summary. On a terminal a
progress line is rewritten in place while the work runs.
)roff";
constexpr const char* ManualEnd = R"roff(.SH EXIT STATUS
0 when every file succeeded, 1 when any failed, 2 for a command line that is
not understood (nothing is written then).
.SH FILES
Each picture is written as
.IR N.bmp.<unique>.part
(the name cut short where the whole would pass 255 bytes) and renamed when
complete, so two runs into one folder never meet in a file. A picture's name
longer than a file system takes fails its file with a line that says so.
.TP
.I /usr/share/tirvane/tirvane.html
the same extraction as a page for a web browser; see
.BR tirvane (1).
.SH NOTES
SIGINT (Ctrl-C), SIGTERM and SIGHUP stop the work cleanly: no further file or
frame is started, an animation, a sheet or a listing stops before its next
frame and leaves nothing of its file, no partly written picture is left, and
one line on standard error says what was done; then the program ends by the
same signal. A second one while it cleans up ends it at once. A call that
waits (opening a file on a stalled mount, say) ends at once too. A pipe, a
device or a socket is refused before it is opened, named or found in a folder;
a folder or subfolder that cannot be read gets a failure line of its own.
.PP
Memory that cannot be had, wherever in a run, fails that file with
.BR "Zu wenig Arbeitsspeicher."
.SH EXAMPLES
.TP
.B tirvane-cli -o frames walk.bam sprites
extracts walk.bam into frames/walk/ and every animation file under sprites/
into a folder of its own in frames/.
.TP
.B tirvane-cli -f png -t walk.bam
writes walk.bam's frames as PNG files with a see-through background.
.TP
.B tirvane-cli --sheet -o atlas walk.bam
writes atlas/walk.png, every frame on one sheet, and atlas/walk.json.
.TP
.B tirvane-cli --sheet --atlas godot --extrude 1 --pot walk.bam
writes walk.png, a sheet of power-of-two sides with each frame's edge
repeated once around it, and walk.tres, its SpriteFrames for Godot 4.
.SH SEE ALSO
.BR tirvane (1)
)roff";

// "--output-dir" as roff writes it: '-' is a hyphen there, "\-" a minus.
std::string Roff(const std::string& text)
{
    std::string escaped;
    // Only the hyphen is changed: "--output-dir" becomes "\-\-output\-dir". A backslash already in
    // the text would reach roff as an escape.
    for (const char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

std::string Joined(const std::vector<std::string>& words, const char* between)
{
    std::string text;
    // The separator goes before a word once there is text, so "-o" and "--output-dir" with ", "
    // give "-o, --output-dir".
    for (const std::string& word : words) text += (text.empty() ? "" : between) + word;
    return text;
}

}

std::string ManualPage(const std::vector<TDocumentedOption>& options)
{
    std::string page = std::string(".TH TIRVANE-CLI 1 \"") + ManualDate +
                       "\" \"tirvane " TIRVANE_VERSION "\" \"User Commands\"\n" + ManualStart + ".SH OPTIONS\n";
    for (const TDocumentedOption& option : options) {
        std::vector<std::string> names;
        for (const std::string& name : option.names) names.push_back("\\fB" + Roff(name) + "\\fR");
        // After .TP the first line is the tag and the text below it is indented. The names "-o"
        // and "--output-dir" with the value "DIR" give one tag line, the names bold and DIR
        // italic, and then the option's own paragraph.
        page += ".TP\n" + Joined(names, ", ") + (option.value.empty() ? "" : " \\fI" + option.value + "\\fR") + "\n" +
                option.manual;
        // The next .TP or .SH counts as a request only at the start of a line. An empty paragraph
        // needs nothing, as the tag line has already ended with a newline.
        if (!option.manual.empty() && option.manual.back() != '\n') page += '\n';
    }
    return page + ManualEnd;
}

std::string BashCompletion(const std::vector<TDocumentedOption>& options)
{
    std::string script = "# bash completion for tirvane-cli, made by tirvane-cli --generate complete-bash\n"
                         "_tirvane_cli() {\n"
                         "    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}\n"
                         "    case $previous in\n";
    std::vector<std::string> all;
    for (const TDocumentedOption& option : options) {
        all.insert(all.end(), option.names.begin(), option.names.end());
        // A flag takes no value, so it gets no branch and the word after it is completed like any
        // other; its names are still offered after a dash.
        if (option.completion.empty()) continue;
        // With "-d" for "-o" and "--output-dir" the branch matches "-o | --output-dir)" and runs
        // compgen -d. The completion text is pasted in as shell code, so it must bring its own
        // quotes. mapfile keeps a candidate with spaces whole, and the return skips the general
        // rules below.
        script += "        " + Joined(option.names, " | ") + ") mapfile -t COMPREPLY < <(compgen " + option.completion +
                  " -- \"$current\"); return ;;\n";
    }
    // The names stand between single quotes, so none may contain one. The -X pattern with its !
    // drops the file names that do not end in .bam in any case; the second compgen adds the
    // folders, so that one can descend into them.
    return script +
           "    esac\n"
           "    if [[ $current == -* ]]; then\n"
           "        mapfile -t COMPREPLY < <(compgen -W '" +
           Joined(all, " ") +
           "' -- \"$current\")\n"
           "    else\n"
           "        mapfile -t COMPREPLY < <(compgen -f -X '!*.[bB][aA][mM]' -- \"$current\"; compgen -d -- "
           "\"$current\")\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _tirvane_cli tirvane-cli\n";
}
