// The platform-free parts of the framework.
#include "Vcl.h"

#include "Paths.h"

TApplication* Application = nullptr;

std::vector<TFilterChoice> ParseFilter(const std::string& filter)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t bar; (bar = filter.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(filter.substr(start, bar - start));
    // The text after the last '|', or the whole filter without one, so there is at least one
    // field.
    fields.push_back(filter.substr(start));

    std::vector<TFilterChoice> choices;
    // A last description without patterns is dropped; an empty filter, one empty field, gives no
    // choices.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        TFilterChoice choice{fields[i], {}};
        std::size_t from = 0;
        for (std::size_t semicolon; (semicolon = fields[i + 1].find(';', from)) != std::string::npos;
             from = semicolon + 1)
            choice.Patterns.push_back(fields[i + 1].substr(from, semicolon - from));
        // The last or only pattern: "*.a;*.b" gives "*.a" in the loop and "*.b" here.
        choice.Patterns.push_back(fields[i + 1].substr(from));
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::string ApplicationTitle(const std::string& executablePath)
{
    std::string title = Utf8(PathOf(executablePath).filename());
    title = title.substr(0, title.find('.'));
    // From 1, so the first character keeps its case: "TOOL.EXE" gives "Tool". Bytes outside A to Z
    // stay, which keeps UTF-8 sequences intact.
    for (std::size_t i = 1; i < title.size(); ++i)
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    return title;
}

// Handlers must throw only types derived from std::exception; anything else meets noexcept and
// ends the program.
void TApplication::HandleEvent(const TNotifyEvent& handler) noexcept
{
    try {
        if (handler) handler();
    } catch (const std::exception& failure) {
        ShowException(failure);
    }
}
