#pragma once
#include <stdexcept>

namespace bv {

/// A data file names something that does not exist or has the wrong form.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bv
