// Expands recurrence rules with libical, beside which the differential test of the widget's
// engine (tests/widget/rrule-libical.test.mjs) puts the engine's own. Each line of standard input is a rule,
// a start and a window, separated by tabs:
//   FREQ=WEEKLY;BYDAY=TU,TH<TAB>20270105T100000<TAB>20270101<TAB>20271231
// (the start a date for an all-day event; the window's first and last day, both included). Each
// line of standard output lists the rule's occurrences in the window, comma-separated, as
// libical writes them, or is "refused" when libical cannot read the rule.
#include <libical/ical.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct IteratorFree
{
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

// Occurrences a line may list; a rule with more in its window is cut there, and so is the search.
constexpr int kMaxOccurrences = 5000;
constexpr int kMaxSteps = 200000;

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::string::size_type from = 0;
    for (auto tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from))
    {
        fields.push_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    fields.push_back(line.substr(from));
    return fields;
}

std::string Expand(const std::string& rule, const std::string& start, const std::string& first,
                   const std::string& last)
{
    icalerror_clear_errno();
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
    if (recurrence.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR)
    {
        return "refused";
    }
    const icaltimetype dtstart = icaltime_from_string(start.c_str());
    const icaltimetype from = icaltime_from_string(first.c_str());
    icaltimetype to = icaltime_from_string(last.c_str());
    icaltime_adjust(&to, 1, 0, 0, 0);
    const std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(
        icalrecur_iterator_new(recurrence, dtstart));
    if (!iterator)
    {
        return "refused";
    }
    std::string out;
    int count = 0;
    for (int step = 0; step < kMaxSteps && count < kMaxOccurrences; ++step)
    {
        const icaltimetype next = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(next) || icaltime_compare_date_only(next, to) >= 0)
        {
            break;
        }
        if (icaltime_compare_date_only(next, from) >= 0)
        {
            out += (count++ == 0 ? "" : ",");
            out += icaltime_as_ical_string(next);
        }
    }
    return out;
}
} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line))
    {
        const std::vector<std::string> fields = Split(line);
        if (fields.size() != 4)
        {
            std::cerr << "expected RULE, START, FIRST DAY and LAST DAY: " << line << '\n';
            return 2;
        }
        std::cout << Expand(fields[0], fields[1], fields[2], fields[3]) << '\n';
    }
    return 0;
}
