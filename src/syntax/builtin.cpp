// The cache of built-in nodes: a short list searched under a shared lock,
// since the code reads a few dozen built-in templates at most.
#include "syntax/builtin.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace zorbel::syntax::builtin_detail {

namespace {

struct Entry {
  AnyParse parse;
  std::unique_ptr<const char[]> text;
  std::size_t size;
  const void* node;  // never freed: the cache lives as long as the process

  bool is(AnyParse p, std::string_view tmpl) const {
    return parse == p && size == tmpl.size() && std::memcmp(text.get(), tmpl.data(), size) == 0;
  }
};

// Past this many, built-in texts are made at run time; they are read at
// every use instead of filling the cache.
constexpr std::size_t kMaxEntries = 256;

struct Cache {
  std::shared_mutex mutex;
  std::vector<Entry> entries;

  const void* find(AnyParse parse, std::string_view tmpl) const {
    for (const Entry& entry : entries)
      if (entry.is(parse, tmpl)) return entry.node;
    return nullptr;
  }
};

// Never destroyed: a thread still expanding at exit finds it intact.
Cache& cache() {
  static Cache* instance = new Cache;
  return *instance;
}

}  // namespace

const void* cached(AnyParse parse, std::string_view tmpl, Make make) {
  Cache& c = cache();
  {
    std::shared_lock lock(c.mutex);
    if (const void* node = c.find(parse, tmpl)) return node;
    if (c.entries.size() >= kMaxEntries) return nullptr;
  }
  // Made under the lock, so no thread makes the same node twice; a template
  // that does not read throws from here and leaves the cache as it was.
  std::unique_lock lock(c.mutex);
  if (const void* node = c.find(parse, tmpl)) return node;
  if (c.entries.size() >= kMaxEntries) return nullptr;
  auto text = std::make_unique<char[]>(tmpl.size() + 1);
  std::memcpy(text.get(), tmpl.data(), tmpl.size());
  const void* node = make(parse, tmpl);
  c.entries.push_back(Entry{parse, std::move(text), tmpl.size(), node});
  return node;
}

}  // namespace zorbel::syntax::builtin_detail
