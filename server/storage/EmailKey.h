#pragma once
// E-mail addresses are unique and looked up regardless of letter case: each is kept beside its
// Unicode case folding, which is what comparisons use.

#include <string>
#include <string_view>

std::string emailKey(std::string_view email);
