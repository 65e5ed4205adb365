/* The boundary between the Rust compiler interface (bridge/lib.rs) and the
 * C++ core: one flat token buffer format and three C functions. Both sides
 * follow this file; bridge/lib.rs mirrors the constants by hand.
 *
 * Token buffer: a sequence of records in the process's native byte order.
 *   u8  tag
 *   IDENT   (1): u32 span, u8 raw (0/1), u32 len, len bytes of UTF-8 text (no `r#`)
 *   PUNCT   (2): u32 span, u8 ch (ASCII punctuation), u8 spacing (0 alone, 1 joint)
 *   LITERAL (3): u32 span, u32 len, len bytes: the literal's text as written
 *   OPEN    (4): u32 span, u8 delimiter (0 paren, 1 brace, 2 bracket, 3 none);
 *                the group's trees follow, up to its CLOSE
 *   CLOSE   (5): no payload
 * A span is an index into the bridge's per-call span table; 0 is the call site
 * (an id past the table's end reads as the call site too).
 *
 * Every token is one the compiler's constructors accept: an identifier is
 * one `Ident::new` takes (`$crate` included, which `macro_rules!` expansions
 * hand in), a raw one is not `_`, `self`, `super`, `Self` or `crate`, a
 * punctuation character is one of  = < > ! ~ + - * / % ^ & | @ . , ; : # $ ? '
 * and a literal's text lexes as exactly that one literal. The core checks
 * every token it reads and writes, the bridge every token it rebuilds, and a
 * buffer that breaks a rule or whose groups do not balance is a fault.
 *
 * Ownership: the input buffer belongs to the bridge and is only read by the
 * core during the call. Every `zorbel_output` is filled by the core with
 * memory the core allocated, and must be handed back to `zorbel_output_free`
 * exactly once. No C++ exception ever leaves these functions. */
#ifndef ZORBEL_ABI_H
#define ZORBEL_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  ZORBEL_TAG_IDENT = 1,
  ZORBEL_TAG_PUNCT = 2,
  ZORBEL_TAG_LITERAL = 3,
  ZORBEL_TAG_OPEN = 4,
  ZORBEL_TAG_CLOSE = 5,
};

enum {
  ZORBEL_STATUS_TOKENS = 0, /* data holds a token buffer */
  ZORBEL_STATUS_FAULT = 1,  /* data holds a UTF-8 message (possibly empty): an internal fault */
  ZORBEL_STATUS_REFUSED = 2 /* zorbel_lex only: data holds "MESSAGE at byte N" */
};

typedef struct zorbel_output {
  uint32_t status;
  uint8_t* data;
  size_t len;
} zorbel_output;

/* The derive: the type definition's tokens in, the generated tokens out. */
void zorbel_derive(const uint8_t* input, size_t len, zorbel_output* out);

/* Our lexer over UTF-8 source text, every span 0; used to compare it with the
 * compiler's own tokenizer. */
void zorbel_lex(const uint8_t* text, size_t len, zorbel_output* out);

void zorbel_output_free(zorbel_output* out);

#ifdef __cplusplus
}
#endif

#endif
