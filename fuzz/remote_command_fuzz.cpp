// remote::read on arbitrary bytes, as they may arrive on the instance socket. A request is only
// ever one the program's own client sends (it is the exact first line of the input), it names
// a command of the table, and nothing longer than the bound is ever taken or waited for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/remote_command.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sv::remote::Reading;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Reading r = sv::remote::read(bytes);
    switch (r.state) {
        case Reading::State::incomplete:
            FUZZ_CHECK(bytes.find('\n') == std::string_view::npos);
            FUZZ_CHECK(bytes.size() < sv::remote::maxMessage);
            break;
        case Reading::State::request: {
            const std::string line = r.kind == sv::remote::Kind::show
                                         ? sv::remote::showRequest()
                                         : sv::remote::actionRequest(r.id);
            FUZZ_CHECK(bytes.substr(0, line.size()) == line);
            FUZZ_CHECK(line.size() <= sv::remote::maxMessage);
            if (r.kind == sv::remote::Kind::action) FUZZ_CHECK(sv::remote::isCommand(r.id));
            break;
        }
        case Reading::State::error:
            FUZZ_CHECK(!sv::remote::errorAnswer(r.error).empty());
            break;
    }
    // More bytes never turn an answer back into waiting: the reader decides on the first line.
    if (r.state != Reading::State::incomplete) {
        const std::string more = std::string(bytes) + "more\n";
        FUZZ_CHECK(sv::remote::read(more).state == r.state);
    }
    return 0;
}
