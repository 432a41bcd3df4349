#pragma once
// The one place that includes the coroutine header, so a library that still keeps it under
// <experimental/coroutine> can be served here.

#if __has_include(<coroutine>)
#include <coroutine>
namespace lp::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace lp::co
#else
#include <experimental/coroutine>
namespace lp::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace lp::co
#endif
