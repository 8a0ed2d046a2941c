// What the drawing commands need from Qt: an application on a display or, when there is none,
// on the offscreen platform; and PNG files written safely.
#pragma once

#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <string>

/// A GUI application for the module's drawing; the offscreen platform when no display is set.
[[nodiscard]] std::unique_ptr<QGuiApplication> StartGuiApplication();

/// Writes the image as PNG under a temporary name and renames it; throws HostError.
void SavePng(const QImage& image, const std::string& path);
