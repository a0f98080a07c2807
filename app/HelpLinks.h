#pragma once
// The web addresses the main menu opens beside the manual file that ships with the program.

#include <string>

struct HelpLinks {
    std::string manualRussian =
        "https://korvel-hx.example/manual/Korvel_Manual_v287_RU.pdf"; // the manual in Russian
    std::string manualGerman =
        "https://korvel-hx.example/manual/Korvel_Manual_v287_DE.pdf";   // the manual in German
    std::string videoManual = "https://korvel-hx.example/video-manual"; // the video manual
    std::string donation = "https://korvel-hx.example/donate";          // the donation page
    std::string website = "https://korvel-hx.example/";                 // the developer's page
};
