// cipherdoc: enciphers and deciphers the ad layer's documents with the game's own StringCipher, so anyone can
// make a document the game reads. Text from standard input, result on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "promo/StringCipher.h"

namespace {
// 16 * 1024 * 1024 = 16777216 bytes. The whole input is held in memory, so this bounds what a run
// can take up.
constexpr std::size_t kMaxInput = 16u << 20;

// The text goes to standard error, which keeps standard output for results alone, and the returned
// 2 lets main write "return usage()".
int usage() {
  std::fputs(
      "usage: cipherdoc encrypt|decrypt (--pass PHRASE | --pass-file FILE) < input > output\n"
      "  encrypt  reads plain text and writes Base64 of salt, vector and ciphertext\n"
      "  decrypt  reads such Base64 and writes the plain text; exit status 1 when it does not decipher\n"
      "  exit status 2: bad arguments, or the input cannot be read or the output written\n"
      "  --pass-file reads the phrase from the first line of FILE (keeps it out of the process list)\n",
      stderr);
  return 2;
}

// Everything written reaches the output, or the reason it did not is told (a full disk, a closed pipe).
int finishOutput() {
  // The writes in main do not check their own results. A failed write leaves the stream's error
  // flag set, and the flush pushes out what is still buffered, so this one check covers them all
  // if each successful path ends here.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "cipherdoc: cannot write the output: %s\n", std::strerror(errno));
    return 2;
  }
  return 0;
}

bool readPassFile(const char* file, std::string& pass) {
  std::ifstream in(file, std::ios::binary);
  // getline also fails on an empty file. A blank first line succeeds and gives an empty phrase,
  // which main then refuses.
  if (!in || !std::getline(in, pass)) return false;
  // A file with Windows line ends leaves a carriage return after the phrase, which would otherwise
  // become part of it and give a different key. Other spaces are kept.
  if (!pass.empty() && pass.back() == '\r') pass.pop_back();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  const std::string mode = argv[1];
  // With other words refused here, the code after the encrypt branch can take the mode to be
  // decrypt.
  if (mode != "encrypt" && mode != "decrypt") return usage();
  std::string pass;
  if (std::strcmp(argv[2], "--pass") == 0) {
    pass = argv[3];
  } else if (std::strcmp(argv[2], "--pass-file") == 0) {
    if (!readPassFile(argv[3], pass)) {
      std::fprintf(stderr, "cipherdoc: cannot read the pass phrase from %s\n", argv[3]);
      return 2;
    }
  } else {
    return usage();
  }
  if (pass.empty()) {
    std::fputs("cipherdoc: the pass phrase is empty\n", stderr);
    return 2;
  }

  std::string input;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
    input.append(buffer, n);
    // The test sits inside the loop so that endless input is stopped early, at most one buffer
    // past the limit.
    if (input.size() > kMaxInput) {
      std::fprintf(stderr, "cipherdoc: input longer than %zu bytes\n", kMaxInput);
      return 1;
    }
  }
  // fread returns 0 both at the end of the input and on an error, and only this check tells a
  // complete input from a broken one.
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "cipherdoc: cannot read the input: %s\n", std::strerror(errno));
    return 2;
  }

  if (mode == "encrypt") {
    const std::string out = BrindleAdSdk::StringCipher::Encrypt(input, pass);
    // Even empty input enciphers to some text, because the salt and vector are part of the output,
    // so an empty result can only mean failure.
    if (out.empty()) {
      std::fputs("cipherdoc: enciphering failed\n", stderr);
      return 1;
    }
    // The game (and decrypt) refuse a longer document, newline included: never make one.
    if (out.size() + 1 > BrindleAdSdk::StringCipher::kMaxCipherTextBytes) {
      std::fprintf(stderr, "cipherdoc: input too long: enciphered it would be %zu bytes, over the %zu a document may have\n",
                   out.size() + 1, BrindleAdSdk::StringCipher::kMaxCipherTextBytes);
      return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    return finishOutput();
  }
  std::string why;
  const auto plain = BrindleAdSdk::StringCipher::TryDecrypt(input, pass, &why);
  // Success is judged by whether there is a result, not by its length, so a document holding empty
  // text still deciphers.
  if (!plain) {
    std::fprintf(stderr, "cipherdoc: the input does not decipher: %s\n", why.c_str());
    return 1;
  }
  // No newline is added, so the output is exactly the text that was enciphered.
  std::fwrite(plain->data(), 1, plain->size(), stdout);
  return finishOutput();
}
