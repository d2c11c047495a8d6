#include "Backend.h"

#include <limits>

namespace dataaccess {

platform::Variant Field::toVariant() const {
    switch (kind) {
    case Kind::Integer:
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max())
            return platform::Variant(static_cast<std::int32_t>(number));
        return platform::Variant(number);
    case Kind::Text:
        return platform::Variant(std::string(text));
    case Kind::Null:
        break;
    }
    return platform::Variant::null();
}

} // namespace dataaccess
