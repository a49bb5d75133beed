#pragma once

namespace Tovi {

// A widget of the tree. Only what the application needs so far: widgets are
// deleted through their virtual destructor.
class Widget {
public:
    virtual ~Widget() = default;
};

} // namespace Tovi
