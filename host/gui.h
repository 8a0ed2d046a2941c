// What the drawing commands need from Qt: an application to paint with, and PNG files written
// safely.
#pragma once

#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <string>

/// A GUI application for the module's drawing, on the offscreen platform unless QT_QPA_PLATFORM
/// names another.
[[nodiscard]] std::unique_ptr<QGuiApplication> StartGuiApplication();

/// Writes the image as PNG under a temporary name and renames it; throws HostError.
void SavePng(const QImage& image, const std::string& path);
