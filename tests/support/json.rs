//! Just enough JSON to read cargo's `--message-format=json` lines.

pub enum Json {
    Null,
    Bool(bool),
    Number(String),
    String(String),
    Array(Vec<Json>),
    Object(Vec<(String, Json)>),
}

impl Json {
    pub fn get(&self, key: &str) -> Option<&Json> {
        match self {
            Json::Object(members) => members.iter().find(|(name, _)| name == key).map(|(_, value)| value),
            _ => None,
        }
    }

    pub fn as_str(&self) -> Option<&str> {
        match self {
            Json::String(text) => Some(text),
            _ => None,
        }
    }
}

/// The one JSON value of `text`, or None when it is no JSON.
pub fn parse(text: &str) -> Option<Json> {
    let mut parser = Parser { rest: text.trim_start() };
    let value = parser.value()?;
    if parser.rest.trim().is_empty() {
        Some(value)
    } else {
        None
    }
}

struct Parser<'a> {
    rest: &'a str,
}

impl<'a> Parser<'a> {
    fn value(&mut self) -> Option<Json> {
        self.skip_blanks();
        let value = match self.rest.chars().next()? {
            '{' => {
                self.rest = &self.rest[1..];
                let mut members = Vec::new();
                while !self.eat('}') {
                    if !members.is_empty() && !self.eat(',') {
                        return None;
                    }
                    self.skip_blanks();
                    let key = self.string()?;
                    if !self.eat(':') {
                        return None;
                    }
                    members.push((key, self.value()?));
                }
                Json::Object(members)
            }
            '[' => {
                self.rest = &self.rest[1..];
                let mut items = Vec::new();
                while !self.eat(']') {
                    if !items.is_empty() && !self.eat(',') {
                        return None;
                    }
                    items.push(self.value()?);
                }
                Json::Array(items)
            }
            '"' => Json::String(self.string()?),
            _ => {
                let end = self.rest.find(|c: char| !(c.is_ascii_alphanumeric() || "+-.".contains(c)))?;
                let (word, rest) = self.rest.split_at(end);
                self.rest = rest;
                match word {
                    "null" => Json::Null,
                    "true" => Json::Bool(true),
                    "false" => Json::Bool(false),
                    number if number.parse::<f64>().is_ok() => Json::Number(number.to_string()),
                    _ => return None,
                }
            }
        };
        self.skip_blanks();
        Some(value)
    }

    fn string(&mut self) -> Option<String> {
        let mut chars = self.rest.strip_prefix('"')?.chars();
        let mut text = String::new();
        loop {
            match chars.next()? {
                '"' => break,
                '\\' => match chars.next()? {
                    'n' => text.push('\n'),
                    't' => text.push('\t'),
                    'r' => text.push('\r'),
                    'b' => text.push('\u{8}'),
                    'f' => text.push('\u{c}'),
                    'u' => {
                        let mut code = hex4(&mut chars)?;
                        if (0xD800..0xDC00).contains(&code) {
                            if chars.next()? != '\\' || chars.next()? != 'u' {
                                return None;
                            }
                            let low = hex4(&mut chars)?.checked_sub(0xDC00).filter(|low| *low < 0x400)?;
                            code = 0x10000 + ((code - 0xD800) << 10) + low;
                        }
                        text.push(char::from_u32(code)?);
                    }
                    other => text.push(other),
                },
                c => text.push(c),
            }
        }
        self.rest = chars.as_str();
        self.skip_blanks();
        Some(text)
    }

    fn eat(&mut self, c: char) -> bool {
        self.skip_blanks();
        match self.rest.strip_prefix(c) {
            Some(rest) => {
                self.rest = rest;
                true
            }
            None => false,
        }
    }

    fn skip_blanks(&mut self) {
        self.rest = self.rest.trim_start();
    }
}

fn hex4(chars: &mut std::str::Chars) -> Option<u32> {
    let digits: String = chars.by_ref().take(4).collect();
    u32::from_str_radix(&digits, 16).ok()
}
